// Draws the effect as a looping GIF: a player's run of the data pack as built, played tick by tick
// in the model of the game (model.mjs, 26.1), seen from the side. Around the player stand a cow, a
// sheep, a villager, a zombie, an item, an armor stand, a pig and another player; each frame
// shows the step's reach, where each entity is, and names the tick, the step and its note's pitch.
// The colours are a fixed palette and gifenc writes the frames as they are, so the same pack gives
// the same bytes on any machine.
// Usage: node draw-effect.mjs OUT.gif [PACK-FOLDER]    (without PACK-FOLDER it builds the data pack
//        with the release preset, from the source folder, and draws build/release/data-pack)
import { execFileSync } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import gifenc from 'gifenc'
import { World, entitiesOf, readPack } from './model.mjs'

const [out, given] = process.argv.slice(2)
const top = new URL('../..', import.meta.url).pathname
let folder = given
if (!folder) {
  for (const args of [['--preset', 'release'], ['--build', '--preset', 'release', '--target', 'data-pack']])
    execFileSync('cmake', args, { cwd: top, stdio: ['ignore', 'ignore', 'inherit'] })
  folder = `${top}build/release/data-pack`
}

// The run: Bob's, through the trigger, on a flat floor.
const w = new World(readPack(folder), '26.1')
w.reload()
w.tick()
const at = (x) => ({ x, y: 64, z: 0.5 })
w.addPlayer('Alice', { x: -300, y: 64, z: 0 }, { op: true })
w.chat('Alice', 'function zelk:trigger_on')
const bob = w.addPlayer('Bob', at(0))
const cast = [['cow', 3], ['sheep', -5], ['villager', 8], ['zombie', -11], ['item', 1.5], ['armor_stand', -2],
  ['pig', 12]].map(([type, x]) => w.addEntity(`minecraft:${type}`, at(x)))
const carol = w.addPlayer('Carol', at(5.5))
const shown = [bob, carol, ...cast]
w.tick()
w.chat('Bob', 'trigger zelk_start')

// Each tick until all has landed: where each entity is, and the step and note played.
const ticks = []
let played = 0
for (let t = 1; t <= 400; t++) {
  w.tick()
  const step = w.events.find((e) => e.kind === 'step' && e.tick === w.gametime && e.by === 'Bob')?.step
  const pitch = w.events.find((e) => e.kind === 'sound' && e.tick === w.gametime && e.by === 'Bob')?.pitch
  ticks.push({ t, step, pitch, at: shown.map((e) => ({ ...e.pos })) })
  if (step !== undefined) played++
  if (played === 14 && shown.every((e) => e.pos.y <= 64)) break
}

// The picture: 18 pixels a block, x from -15 to 15, y from 63 up, below a line of text.
const scale = 18, left = -15, width = 30 * scale + 20, textHeight = 44
const high = Math.ceil(Math.max(...ticks.flatMap((k) => k.at.map((p) => p.y)))) + 3
const height = textHeight + (high - 63) * scale
const palette = [[18, 22, 48], [70, 56, 40], [240, 240, 240], [120, 150, 255], [80, 140, 255], [60, 200, 190],
  [150, 100, 60], [215, 215, 215], [200, 160, 110], [90, 170, 80], [250, 220, 60], [150, 150, 150],
  [255, 150, 190], [40, 46, 80]]
const [sky, ground, white, reach] = [0, 1, 2, 3]
const colourOf = { 'minecraft:player': 4, 'minecraft:cow': 6, 'minecraft:sheep': 7, 'minecraft:villager': 8,
  'minecraft:zombie': 9, 'minecraft:item': 10, 'minecraft:armor_stand': 11, 'minecraft:pig': 12 }
// Each entity's width and height, as minecraft-data gives them.
const sizes = entitiesOf('26.1')
const px = (x) => Math.round(10 + (x - left) * scale)
const py = (y) => Math.round(height - (y - 63) * scale)

// A 5 by 7 font, drawn twice as large: each glyph is 7 rows of 5 bits.
const glyphs = {
  0: [14, 17, 19, 21, 25, 17, 14], 1: [4, 12, 4, 4, 4, 4, 14], 2: [14, 17, 1, 2, 4, 8, 31],
  3: [31, 2, 4, 2, 1, 17, 14], 4: [2, 6, 10, 18, 31, 2, 2], 5: [31, 16, 30, 1, 1, 17, 14],
  6: [6, 8, 16, 30, 17, 17, 14], 7: [31, 1, 2, 4, 8, 8, 8], 8: [14, 17, 17, 14, 17, 17, 14],
  9: [14, 17, 17, 15, 1, 2, 12], '.': [0, 0, 0, 0, 0, 12, 12], '-': [0, 0, 0, 31, 0, 0, 0], ' ': [0, 0, 0, 0, 0, 0, 0],
  C: [14, 17, 16, 16, 16, 17, 14], E: [31, 16, 16, 30, 16, 16, 31], H: [17, 17, 17, 31, 17, 17, 17],
  I: [14, 4, 4, 4, 4, 4, 14], K: [17, 18, 20, 24, 20, 18, 17], P: [30, 17, 17, 30, 16, 16, 16],
  S: [15, 16, 16, 14, 1, 1, 30], T: [31, 4, 4, 4, 4, 4, 4],
}
function frameOf(tick) {
  const pixels = new Uint8Array(width * height).fill(sky)
  const fill = (x0, y0, x1, y1, c) => {
    for (let y = Math.max(0, y0); y < Math.min(height, y1); y++)
      for (let x = Math.max(0, x0); x < Math.min(width, x1); x++) pixels[y * width + x] = c
  }
  const dot = (x, y, c) => { if (x >= 0 && x < width && y >= textHeight && y < height) pixels[y * width + x] = c }
  const text = (s, x, y) => [...s].forEach((ch, k) => glyphs[ch].forEach((row, r) => {
    for (let b = 0; b < 5; b++) {
      const [gx, gy] = [x + 12 * k + 2 * b, y + 2 * r]
      if (row & (16 >> b)) fill(gx, gy, gx + 2, gy + 2, white)
    }
  }))
  fill(0, py(64), width, height, ground)
  // The step's reach, a sphere around Bob's feet, seen from the side.
  if (tick.step !== undefined) {
    const r = (tick.step + 2) * scale, [cx, cy] = [px(tick.at[0].x), py(tick.at[0].y)]
    for (let a = 0; a < 2880; a++) dot(Math.round(cx + r * Math.cos(a * Math.PI / 1440)),
      Math.round(cy - r * Math.sin(a * Math.PI / 1440)), reach)
  }
  shown.forEach((e, k) => {
    const { width: w2, height: h } = sizes.get(e.type), p = tick.at[k]
    fill(px(p.x - w2 / 2), py(p.y + h), px(p.x + w2 / 2) + 1, py(p.y), e.player && e !== bob ? 5 : colourOf[e.type])
  })
  fill(0, 0, width, textHeight, 13)
  const step = tick.step === undefined ? '-' : String(tick.step)
  text(`TICK ${tick.t}   STEP ${step}   PITCH ${tick.pitch ?? '-'}`, 10, 15)
  return pixels
}

const gif = gifenc.GIFEncoder()
ticks.forEach((tick, k) => gif.writeFrame(frameOf(tick), width, height,
  { palette, delay: k === ticks.length - 1 ? 1500 : 50, repeat: 0 }))
gif.finish()
writeFileSync(out, gif.bytes())
console.log(`${out}: ${ticks.length} frames of ${width} by ${height}`)
