// Checks that the model of the game (model.mjs) runs commands as the game does where a pack could
// tell: each rule on a small pack of its own, in each release the model runs. Each problem is one
// line naming the release and the rule; the status is 1 if there is any.
// Usage: node model-rules.mjs
import { Unmodelled, World, releases } from './model.mjs'

const at = (x, y = 64, z = 0) => ({ x, y, z })
// A pack of `functions` ("namespace:path" -> lines) in the folders of `release`, with a load
// function that adds the objective o, and other files by path.
function pack(release, functions, other = {}) {
  const { folders } = releases[release]
  const files = new Map(Object.entries(other))
  const all = { 't:load': ['scoreboard objectives add o dummy'], ...functions }
  for (const [id, lines] of Object.entries(all)) {
    const [namespace, path] = id.split(':')
    files.set(`data/${namespace}/${folders.function}/${path}.mcfunction`, lines.join('\n') + '\n')
  }
  files.set(`data/minecraft/${folders.functionTag}/load.json`, JSON.stringify({ values: ['t:load'] }))
  return files
}
// A world of `files` after its first tick, as a server opens it.
function opened(files, release, options) {
  const w = new World(files, release, options)
  w.reload()
  w.tick()
  return w
}
const score = (w, holder) => w.score(holder, 'o')?.value
// A world without a pack, for what the entities do by themselves.
const bare = (release, options) => new World(new Map(), release, options)
// Ticks `w` until `e` stands on the ground again, at most 200 ticks; returns the ticks.
function landing(w, e) {
  let t = 0
  do { w.tick(); t++ } while (t < 200 && e.online && e.pos.y > e.ground)
  return t
}
const dropped = (w, e) => w.events.filter((x) => x.kind === 'drop' && x.by === e.holder).map((x) => x.item)
// Runs `lines` as a function of the operator standing at the spawn; returns the world.
function commands(release, lines, options) {
  return opened(pack(release, { 't:run': lines }), release, options)
}

const rules = {
  'execute selects and places every entity before any of them runs its command'(release) {
    const files = pack(release, {
      't:each': ['execute as @e[type=minecraft:pig] at @s run function t:lift'],
      't:lift': ['execute as @e[type=minecraft:pig,distance=4] at @s run tp ~ ~3 ~'],
    })
    const w = opened(files, release)
    const a = w.addEntity('minecraft:pig', at(0)), b = w.addEntity('minecraft:pig', at(4))
    w.console('function t:each')
    return a.pos.y === 67 && b.pos.y === 67 ||
      `the pigs 4 blocks apart rose to y ${a.pos.y} and ${b.pos.y}, not both 67`
  },
  '1.14.4: a function that a function calls runs after the calling command, whose result is 0'(release) {
    if (release !== '1.14.4') return true
    const files = pack(release, {
      't:outer': ['execute store result score &r o run function t:inner',
        'scoreboard players operation &after o = &x o'],
      't:inner': ['scoreboard players set &x o 5'],
    })
    const w = opened(files, release)
    w.console('function t:outer')
    const got = ['&r', '&x', '&after'].map((h) => score(w, h)).join(' ')
    return got === '0 5 5' || `the stored result, the inner score and what the next line saw: ${got}, not 0 5 5`
  },
  'scores are 32-bit ints: they wrap, and / and % floor and fail on 0'(release) {
    const files = pack(release, {
      't:math': ['scoreboard players set &max o 2147483647', 'scoreboard players add &max o 1',
        'scoreboard players set &a o -7', 'scoreboard players set &two o 2', 'scoreboard players set &zero o 0',
        'scoreboard players operation &div o = &a o', 'scoreboard players operation &div o /= &two o',
        'scoreboard players operation &mod o = &a o', 'scoreboard players operation &mod o %= &two o',
        'scoreboard players operation &a o /= &zero o'],
    })
    const w = opened(files, release)
    w.console('function t:math')
    const got = ['&max', '&div', '&mod', '&a'].map((h) => score(w, h)).join(' ')
    return got === '-2147483648 -4 1 -7' || `2147483647 + 1, -7 / 2, -7 % 2 and -7 / 0 gave ${got}`
  },
  "execute store fails before its command runs when its objective is missing"(release) {
    const files = pack(release, {
      't:store': ['execute store result score &r missing run function t:side'],
      't:side': ['scoreboard players set &side o 1'],
    })
    const w = opened(files, release)
    w.console('function t:store')
    return score(w, '&side') === undefined || 'the command ran, though its store objective is missing'
  },
  'execute if score and unless score both fail on a missing objective'(release) {
    const files = pack(release, {
      't:cond': ['execute if score &a missing matches 0 run scoreboard players set &if o 1',
        'execute unless score &a missing matches 0 run scoreboard players set &unless o 1'],
    })
    const w = opened(files, release)
    w.console('function t:cond')
    const ran = ['&if', '&unless'].filter((h) => score(w, h) !== undefined)
    return ran.length === 0 || `ran on a missing objective: ${ran}`
  },
  'an entity type tag with a type the release lacks, and a selector of a missing tag'(release) {
    const { folders } = releases[release]
    const tag = (values) => JSON.stringify({ values })
    const files = pack(release, {
      't:lift': ['execute as @e[type=!#t:spare] at @s run tp ~ ~1 ~'],
      't:absent': ['execute as @e[type=#t:absent] at @s run tp ~ ~1 ~'],
    }, {
      [`data/t/${folders.entityTag}/spare.json`]: tag(['minecraft:armor_stand', 'minecraft:glow_item_frame']),
    })
    const w = opened(files, release)
    const stand = w.addEntity('minecraft:armor_stand', at(0))
    w.console('function t:lift')
    // 1.14.4 lacks the glow item frame: its tag loads empty; a missing tag fails to parse.
    const old = release === '1.14.4'
    const absent = w.console('function t:absent')
    const problems = []
    if ((stand.pos.y > 64) !== old) problems.push(`the armor stand ${old ? 'stayed' : 'rose'}`)
    if (absent.ok === old) problems.push(`the function naming a missing tag ${old ? 'loaded' : 'did not load'}`)
    const unknown = opened(pack(release, { 't:lift': ['execute as @e[type=!#t:spare] at @s run tp ~ ~1 ~'] }, {
      [`data/t/${folders.entityTag}/spare.json`]: tag(['minecraft:armor_stand', 'minecraft:no_such_type']),
    }), release)
    const other = unknown.addEntity('minecraft:armor_stand', at(0))
    unknown.console('function t:lift')
    if (other.pos.y === 64) problems.push('a tag with an unknown type spared the armor stand')
    return problems.length === 0 || problems.join('; ')
  },
  'overlays: an entry lays its folder over the pack in its formats, and a bad entry refuses the pack'(release) {
    const { folders } = releases[release]
    const meta = (entry) => JSON.stringify({ pack: { pack_format: 15 }, overlays: { entries: [entry] } })
    const base = pack(release, { 't:which': ['scoreboard players set &which o 1'] })
    const file = `data/t/${folders.function}/which.mcfunction`
    const withOverlay = (entry) => new Map([...base, ['pack.mcmeta', meta(entry)],
      [`over/${file}`, 'scoreboard players set &which o 2\n']])
    const which = (entry) => {
      const w = opened(withOverlay(entry), release)
      w.console('function t:which')
      return w.refused ? 'refused' : score(w, '&which')
    }
    const format = releases[release].format
    const covering = { directory: 'over', formats: [format, format], min_format: format, max_format: format }
    const problems = []
    // What each release reads of an entry: 1 where it lays no folder, 2 where it lays it; 1.14.4
    // knows no overlays, 1.20.4 reads formats alone, 26.1 min_format and max_format, or formats
    // alone up to format 81, and skips an entry with neither.
    const want = (entry, expected, what) => {
      const got = which(entry)
      if (got !== expected[release]) problems.push(`${what}: ${got}, not ${expected[release]}`)
    }
    want(covering, { '1.14.4': 1, '1.20.4': 2, '26.1': 2 }, 'an entry covering its format')
    want({ ...covering, formats: [format + 1, format + 1], min_format: format + 1, max_format: format + 1 },
      { '1.14.4': 1, '1.20.4': 1, '26.1': 1 }, 'an entry for another format')
    want({ directory: 'over', min_format: format, max_format: format }, { '1.14.4': 1, '1.20.4': 'refused', '26.1': 2 },
      'an entry without formats')
    want({ directory: 'over' }, { '1.14.4': 1, '1.20.4': 'refused', '26.1': 1 }, 'an entry with no formats at all')
    // Both cover 1.20.4's format 26.
    want({ directory: 'over', formats: [18, 41] }, { '1.14.4': 1, '1.20.4': 2, '26.1': 1 },
      'an entry with formats alone, up to 81')
    want({ directory: 'over', formats: [18, 120] }, { '1.14.4': 1, '1.20.4': 2, '26.1': 'refused' },
      'an entry with formats alone, beyond 81')
    want({ directory: 'over', formats: [18, 40], min_format: 18, max_format: 41 },
      { '1.14.4': 1, '1.20.4': 2, '26.1': 'refused' }, 'an entry whose formats and min_format to max_format differ')
    return problems.length === 0 || problems.join('; ')
  },
  "#minecraft:load runs at the tick after a reload: after #minecraft:tick in 1.14.4, before it later"(release) {
    const { folders } = releases[release]
    const files = pack(release, { 't:tick': ['scoreboard players add &ticks o 1'] },
      { [`data/minecraft/${folders.functionTag}/tick.json`]: JSON.stringify({ values: ['t:tick'] }) })
    const w = new World(files, release)
    w.reload()
    const before = w.objectives.has('o')
    w.tick()
    // In 1.14.4 the tick tag runs first, on no objective; from 1.19.3 the load tag runs first.
    const want = { '1.14.4': undefined, '1.20.4': 1, '26.1': 1 }[release]
    if (before) return 'the load function ran at the reload, before any tick'
    return score(w, '&ticks') === want ||
      `after the first tick, #minecraft:tick counted ${score(w, '&ticks')}, not ${want}`
  },
  "schedule for 0 ticks fails: the game cannot schedule for the current tick"(release) {
    const files = pack(release, {
      't:now': ['schedule function t:later 0t'], 't:later': ['scoreboard players set &ran o 1'] })
    const w = opened(files, release)
    const said = w.console('function t:now')
    w.tick()
    return score(w, '&ran') === undefined || `the function scheduled for 0t ran (${said.said})`
  },
  'a new world starts at game time 0'(release) {
    const w = opened(pack(release, { 't:load': ['scoreboard objectives add o dummy',
      'execute store result score &time o run time query gametime'] }), release)
    return score(w, '&time') === 0 || `the first load saw game time ${score(w, '&time')}`
  },
  'a lifted item frame, painting or leash knot breaks within 100 ticks and drops, with the frame\'s item'(release) {
    const lift = (type) => `execute as @e[type=minecraft:${type},distance=..5] at @s run tp ~ ~1 ~`
    const w = opened(pack(release, { 't:lift': ['item_frame', 'painting', 'leash_knot'].map(lift) }), release)
    const frame = w.addEntity('minecraft:item_frame', at(0), { item: 'minecraft:diamond' })
    const painting = w.addEntity('minecraft:painting', at(2))
    const knot = w.addEntity('minecraft:leash_knot', at(4))
    const stays = w.addEntity('minecraft:item_frame', at(6), { item: 'minecraft:emerald' })
    w.console('function t:lift')
    const stay = w.addEntity('minecraft:painting', at(8))
    for (let t = 0; t < 101; t++) w.tick()
    const drops = w.events.filter((e) => e.kind === 'drop').map((e) => e.item).sort().join(' ')
    const want = 'minecraft:diamond minecraft:item_frame minecraft:lead minecraft:painting'
    const gone = [frame, painting, knot, stays, stay].filter((e) => !e.online).length
    return drops === want && gone === 3 || `after 101 ticks, ${gone} gone, dropped: ${drops}`
  },
  'a painting lifted along the wall it hangs on stays; lifted above the wall it breaks'(release) {
    const lift = (tag, height) => `execute as @e[type=minecraft:painting,tag=${tag}] at @s run tp ~ ~${height} ~`
    const w = opened(pack(release, { 't:lift': [lift('along', 2), lift('above', 6)] }), release)
    for (let y = 64; y < 68; y++) for (const z of [0, 9]) w.place(1, y, z)
    const wall = { on: { x: 1, y: 0, z: 0 } }
    const along = w.addEntity('minecraft:painting', at(0.5, 64, 0.5), { ...wall, tags: ['along'] })
    const above = w.addEntity('minecraft:painting', at(0.5, 64, 9.5), { ...wall, tags: ['above'] })
    w.console('function t:lift')
    for (let t = 0; t < 101; t++) w.tick()
    return `${along.online} ${above.online}` === 'true false' ||
      `the paintings lifted 2 along their wall and 6 above it stayed: ${along.online} ${above.online}, not true false`
  },
  'execute store after an as drops only the entity whose store target fails'(release) {
    const w = commands(release, ['execute as @e[type=minecraft:pig] store result score @s[tag=t] o run' +
      ' scoreboard players add &n o 1'])
    w.addEntity('minecraft:pig', at(0), { tags: ['t'] })
    w.addEntity('minecraft:pig', at(2))
    w.console('function t:run')
    return score(w, '&n') === 1 || `the command ran ${score(w, '&n')} times, not once`
  },
  'tp: a player gets off its vehicle; another moves alone (1.14.4), with its riders (1.20.4), off its own too (26.1)'(
    release) {
    const w = commands(release, ['execute as @e[type=minecraft:minecart] at @s run tp ~ ~5 ~',
      'execute as @e[type=minecraft:villager] at @s run tp ~ ~2 ~', 'execute as @a at @s run tp ~ ~1 ~'])
    const cart = w.addEntity('minecraft:minecart', at(0)), villager = w.addEntity('minecraft:villager', at(0))
    const boat = w.addEntity(release === '26.1' ? 'minecraft:oak_boat' : 'minecraft:boat', at(6))
    const bob = w.addPlayer('Bob', at(6))
    w.mount(villager, cart)
    w.mount(bob, boat)
    w.console('function t:run')
    // Right after the command, before the entities tick.
    const got = [cart.pos.y, villager.pos.y, villager.vehicle === cart, bob.vehicle === boat, bob.pos.y].join(' ')
    const want = { '1.14.4': '69 66 true false 65', '1.20.4': '69 71 true false 65', '26.1': '69 71 false false 65' }
    return got === want[release] ||
      `cart y, villager y, villager still in the cart, Bob still in the boat, Bob y: ${got}, not ${want[release]}`
  },
  'a vehicle a player steers, before 26.1: a lift of 10 undone and 11 kept on a server, both in single player'(
    release) {
    const lifted = (height, server) => {
      const w = commands(release, [`execute as @e[type=minecraft:horse] at @s run tp ~ ~${height} ~`], { server })
      const horse = w.addEntity('minecraft:horse', at(0), { saddled: true })
      w.mount(w.addPlayer('Bob', at(0)), horse)
      w.console('function t:run')
      w.tick()
      return Math.round(horse.pos.y - 64)
    }
    const got = [lifted(10, true), lifted(11, true), lifted(11, false)].join(' ')
    const want = release === '26.1' ? '10 11 11' : '0 11 0'
    return got === want || `lifts of 10 and 11 on a server, 11 in single player, kept: ${got}, not ${want}`
  },
  'falls: a lifted cow falls back and takes the fall, ceil(f - 3) before 1.20.5, floor(f - 3) after'(release) {
    const w = bare(release)
    const cow = w.addEntity('minecraft:cow', at(0, 74))
    cow.ground = 64
    const ticks = landing(w, cow)
    // The tick that lands does not count its own descent: the fall is 9.59 blocks.
    const want = { '1.14.4': 7, '1.20.4': 7, '26.1': 6 }[release]
    return ticks === 18 && w.damageTo(cow) === want ||
      `a cow dropped from 10 blocks landed after ${ticks} ticks, not 18, taking ${w.damageTo(cow)}, not ${want}`
  },
  'slow falling: a lifted cow lands softly, taking nothing'(release) {
    const w = commands(release, ['effect give @e[type=minecraft:cow] minecraft:slow_falling 30 0 true',
      'execute as @e[type=minecraft:cow] at @s run tp ~ ~20 ~'])
    const cow = w.addEntity('minecraft:cow', at(0))
    cow.ground = 64
    w.console('function t:run')
    const ticks = landing(w, cow)
    return ticks > 40 && ticks < 200 && w.damageTo(cow) === 0 ||
      `with slow falling, a cow lifted 20 landed after ${ticks} ticks, taking ${w.damageTo(cow)}`
  },
  'health and death: a sheep (8) dies of a 14-block fall; a tamed wolf has 20, 40 from 1.20.5'(release) {
    const w = bare(release)
    const sheep = w.addEntity('minecraft:sheep', at(0, 78))
    const wolf = w.addEntity('minecraft:wolf', at(3), { tamed: true })
    sheep.ground = 64
    landing(w, sheep)
    const want = release === '26.1' ? 40 : 20
    return w.died(sheep) && !sheep.online && wolf.health === want ||
      `the sheep ${w.died(sheep) ? 'died' : 'lived'}; the tamed wolf has ${wolf.health}, not ${want}`
  },
  'no fall damage: chickens, cats, iron golems; players in creative and spectator mode'(release) {
    const w = bare(release)
    const fallers = ['chicken', 'cat', 'iron_golem'].map((t, k) => w.addEntity(`minecraft:${t}`, at(k * 3, 84)))
    fallers.push(w.addPlayer('Cre', at(10, 84), { gamemode: 'creative' }), w.addPlayer('Spe', at(13, 84),
      { gamemode: 'spectator' }))
    const survivor = w.addPlayer('Sur', at(16, 84))
    for (let t = 0; t < 60; t++) w.tick()
    const hurt = fallers.filter((e) => w.damageTo(e) > 0).map((e) => e.type)
    return hurt.length === 0 && w.damageTo(survivor) > 0 || `hurt by a 20-block fall: ${hurt}; the survival player ` +
      `took ${w.damageTo(survivor)}`
  },
  "what vehicles pass on: a horse its damage (1.14.4, 1.20.4) or its fall (26.1) to its rider"(release) {
    const w = bare(release)
    const horse = w.addEntity('minecraft:horse', at(0, 84), { health: 30 })
    const bob = w.addPlayer('Bob', at(0, 84))
    w.mount(bob, horse)
    horse.ground = 64
    landing(w, horse)
    const got = `${w.damageTo(horse)} ${w.damageTo(bob)}`
    // A fall of 18.9: the horse ceil(f / 2 - 3) = 7 and so Bob; from 1.20.5 the horse floor((f - 6) / 2) = 6
    // and Bob his own fall, floor(f - 3) = 15.
    const want = release === '26.1' ? '6 15' : '7 7'
    return got === want || `the horse and its rider took ${got}, not ${want}`
  },
  'what vehicles pass on: a boat on land breaks and passes the fall (1.14.4, 1.20.4), in 26.1 it passes it'(release) {
    const w = bare(release)
    const boat = w.addEntity(release === '26.1' ? 'minecraft:oak_boat' : 'minecraft:boat', at(0, 74))
    const villager = w.addEntity('minecraft:villager', at(0, 74))
    w.mount(villager, boat)
    boat.ground = 64
    landing(w, boat)
    const got = `${boat.online ? 'whole' : 'broken'} ${w.damageTo(villager)}`
    const want = release === '26.1' ? 'whole 6' : 'broken 7'
    return got === want || `the boat is ${got.split(' ')[0]} and its rider took ${got.split(' ')[1]}: not ${want}`
  },
  'what vehicles pass on: a minecart on its rail resets the fall, one off rails passes it, a TNT one explodes'(
    release) {
    const w = bare(release)
    const onRail = w.addEntity('minecraft:minecart', at(0), { rail: true })
    const off = w.addEntity('minecraft:minecart', at(4, 74))
    const tnt = w.addEntity('minecraft:tnt_minecart', at(8, 70))
    const [a, b] = [w.addEntity('minecraft:villager', at(0)), w.addEntity('minecraft:villager', at(4, 74))]
    w.mount(a, onRail)
    w.mount(b, off)
    onRail.pos.y = 74
    for (let t = 0; t < 60; t++) w.tick()
    const exploded = w.events.some((e) => e.kind === 'explosion' && e.by === tnt.holder)
    const got = `${w.damageTo(a)} ${w.damageTo(b)} ${exploded}`
    const want = release === '26.1' ? '0 6 true' : '0 7 true'
    return got === want || `riders on rail and off took ${got.split(' ').slice(0, 2)}, TNT exploded: ` +
      `${exploded}; not ${want}`
  },
  'leads break beyond 10 blocks, 12 in 26.1'(release) {
    const lifted = (height) => {
      const w = commands(release, [`execute as @e[type=minecraft:cow] at @s run tp ~ ~${height} ~`])
      const cow = w.addEntity('minecraft:cow', at(0))
      w.leash(cow, w.addEntity('minecraft:leash_knot', at(1)))
      w.console('function t:run')
      w.tick()
      return dropped(w, cow).includes('minecraft:lead')
    }
    const got = `${lifted(9)} ${lifted(11)} ${lifted(13)}`
    const want = release === '26.1' ? 'false false true' : 'false true true'
    return got === want || `leads broken by lifts of 9, 11 and 13: ${got}, not ${want}`
  },
  'what never falls: end crystals, area effect clouds and markers stay; a shulker off its block teleports'(release) {
    const w = commands(release, ['execute as @e[type=!minecraft:player] at @s run tp ~ ~4 ~'])
    const kept = ['end_crystal', 'area_effect_cloud', ...(release === '1.14.4' ? [] : ['marker'])]
      .map((t, k) => w.addEntity(`minecraft:${t}`, at(k * 2)))
    const shulker = w.addEntity('minecraft:shulker', at(9))
    w.console('function t:run')
    for (let t = 0; t < 40; t++) w.tick()
    const fell = kept.filter((e) => e.pos.y !== 68).map((e) => e.type)
    const teleported = w.events.some((e) => e.kind === 'teleport' && e.by === shulker.holder)
    return fell.length === 0 && teleported || `moved after the lift: ${fell}; the shulker teleported: ${teleported}`
  },
  'blocks: an entity lifted into a roof suffocates and falls out; execute if block sees solid blocks and air'(release) {
    const w = commands(release, ['execute as @e[type=minecraft:villager] at @s run tp ~ ~3 ~',
      'execute if block ~ ~3 ~ minecraft:air run scoreboard players set &air3 o 1',
      'execute if block ~ ~5 ~ minecraft:air run scoreboard players set &air5 o 1'])
    for (const y of [67, 68]) w.place(0, y, 0)
    const villager = w.addEntity('minecraft:villager', at(0.5, 64, 0.5))
    villager.ground = 64
    w.console('function t:run')
    for (let t = 0; t < 80; t++) w.tick()
    const got = `${w.damageTo(villager) > 0} ${villager.pos.y} ${score(w, '&air3')} ${score(w, '&air5')}`
    return got === 'true 64 undefined 1' ||
      `suffocated, then back at y, a block at +3, air at +5: ${got}, not true 64 undefined 1`
  },
  'execute if data entity @s reads a lead as Leash before 1.21 and as leash from 1.21'(release) {
    const count = (key, holder) => `execute as @e[type=minecraft:cow] if data entity @s ${key} run` +
      ` scoreboard players add ${holder} o 1`
    const w = commands(release, [count('Leash', '&old'), count('leash', '&new')])
    w.leash(w.addEntity('minecraft:cow', at(2)), w.addEntity('minecraft:leash_knot', at(3)))
    w.addEntity('minecraft:cow', at(5))
    w.console('function t:run')
    const got = `${score(w, '&old') ?? 0} ${score(w, '&new') ?? 0}`
    const want = release === '26.1' ? '0 1' : '1 0'
    return got === want || `leashed cows found by Leash and by leash: ${got}, not ${want}`
  },
  '@p is the nearest player, one'(release) {
    const w = commands(release, ['scoreboard players set @p o 1'])
    const [near, far] = [w.addPlayer('Near', at(2)), w.addPlayer('Far', at(-5))]
    w.console('function t:run')
    return `${score(w, near.holder)} ${score(w, far.holder)}` === '1 undefined' ||
      `@p from the spawn set Near ${score(w, near.holder)} and Far ${score(w, far.holder)}`
  },
  'gamemode= in selectors: only players, by their game mode'(release) {
    const w = commands(release, ['execute as @e[gamemode=!spectator] run scoreboard players add &n o 1',
      'execute as @a[gamemode=spectator] run scoreboard players add &s o 1'])
    w.addPlayer('A', at(0))
    w.addPlayer('B', at(2), { gamemode: 'spectator' })
    w.addEntity('minecraft:cow', at(4))
    w.console('function t:run')
    return `${score(w, '&n')} ${score(w, '&s')}` === '1 1' ||
      `non-spectators and spectators counted ${score(w, '&n')} and ${score(w, '&s')}, not 1 and 1`
  },
  'the command quota: 1.14.4 counts lines and functions, later releases each stage of each entity'(release) {
    const ran = (limit) => {
      const w = opened(pack(release, {
        't:run': ['function t:count', 'execute as @e[type=minecraft:pig] run scoreboard players add &n o 1',
          'scoreboard players add &after o 1'],
        't:count': ['scoreboard players add &n o 1'],
      }), release, { commandLimit: limit })
      for (let k = 0; k < 10; k++) w.addEntity('minecraft:pig', at(k))
      w.console('function t:run')
      return `${score(w, '&n') ?? 0}/${score(w, '&after') ?? 0}`
    }
    // 1.14.4: run, its first line, count and its line, the execute, the last line: 6. Later: run,
    // the function command, count and its line, the execute, its as and 10 runs, the last line: 17.
    const got = [6, 5, 17, 16].map(ran).join(' ')
    const want = release === '1.14.4' ? '11/1 11/0 11/1 11/1' : '1/0 1/0 11/1 11/0'
    return got === want || `with quotas of 6, 5, 17 and 16, counted and last line: ${got}, not ${want}`
  },
}

let problems = 0
for (const release of Object.keys(releases)) {
  for (const [name, rule] of Object.entries(rules)) {
    let held
    try { held = rule(release) } catch (e) {
      if (!(e instanceof Unmodelled)) throw e
      held = e.message
    }
    if (held !== true) { problems++; console.log(`${release}: ${name}: ${held}`) }
  }
}
console.log(problems ? `data pack model rules: ${problems} problems` :
  `data pack model rules: ${Object.keys(rules).length} rules hold in ${Object.keys(releases).join(', ')}`)
process.exit(problems ? 1 : 0)
