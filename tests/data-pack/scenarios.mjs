// Runs the data pack in the model of the game (model.mjs), tick by tick, in each release it
// models, through a table of scenarios; each says what a player or an operator must see, and
// what a run does to those around it: who rises, what is hurt or dies, what breaks. Their world is
// a flat floor at y 64 on a dedicated server, with the blocks a scenario places; what the model
// leaves out (horizontal movement, water, mobs' own moves, explosions' damage) its header says.
// Each problem is one line naming the release and the scenario; the status is 1 if there is any.
// Usage: node scenarios.mjs PACK-FOLDER
import { pathToFileURL } from 'node:url'
import { Unmodelled, World, readPack, releases } from './model.mjs'

// The pitches of steps 0 to 13: a semitone apart, from the one below 1.0 to 2.0.
const pitches = ['0.943874', '1.000000', '1.059463', '1.122462', '1.189207', '1.259921', '1.334840',
  '1.414214', '1.498307', '1.587401', '1.681793', '1.781797', '1.887749', '2.000000']
const objectives = ['zelk_uuidll', 'zelk_to_uuidll', 'zelk_calc', 'zelk_step', 'zelk_start', 'zelk_last']
const zip = /tarnivelle-steps-[0-9.]+-data-pack\.zip/
const disable = /\/datapack disable \\?"file\/tarnivelle-steps-[0-9.]+-data-pack\.zip\\?"/
const at = (x, y = 64, z = 0) => ({ x, y, z })
// What a run spares in each release: from 1.20.2 (an overlay) and 1.21 (the new folders), the
// types of builds and other packs too.
const spared = {
  '1.14.4': ['armor_stand', 'item_frame', 'painting', 'leash_knot'],
  '1.20.4': ['armor_stand', 'item_frame', 'painting', 'leash_knot', 'glow_item_frame', 'marker', 'block_display',
    'item_display', 'text_display', 'interaction'],
}
spared['26.1'] = spared['1.20.4']

// A world with the pack loaded at its first tick, and what the scenario needs to say what went wrong.
function world(pack, release, options) {
  const w = new World(pack, release, options)
  w.problems = []
  w.expect = (holds, text) => { if (!holds) w.problems.push(text) }
  // Runs n ticks; returns what each ran.
  w.ticks = (n) => Array.from({ length: n }, () => w.tick())
  w.reload()
  w.tick()
  if (w.refused) w.problems.push(`the pack is not read: ${w.refused}`)
  return w
}
const of = (w, kind, by) => w.events.filter((e) => e.kind === kind && e.by === by)
// The steps that `by` ran, as "tick:step" from the tick `from`, for a message.
const stepsOf = (w, by, from) => of(w, 'step', by).map((e) => `${e.tick - from}:${e.step}`).join(' ')
// The steps 0 to 13, and steps as "tick:step", one a tick from `after` ticks after a start on.
const allSteps = [...Array(14).keys()]
const asTicks = (steps, after = 0) => steps.map((s, i) => `${after + i + 1}:${s}`).join(' ')
// Steps 0..13 (or `steps`) ran for `by`, one a tick, on the ticks after `from`.
function ranInOrder(w, by, from, steps = allSteps) {
  const want = asTicks(steps)
  const ran = of(w, 'step', by).filter((e) => e.tick > from && e.tick <= from + steps.length + 20)
  const got = ran.map((e) => `${e.tick - from}:${e.step}`).join(' ')
  w.expect(got === want, `${by}'s steps, as tick:step after the start, are "${got}", not "${want}"`)
}
// The operator Alice, at the spawn, starts the effect; returns the game time before its first tick.
function aliceStarts(w) {
  const alice = w.addPlayer('Alice', at(0), { op: true })
  const from = w.gametime
  w.chat('Alice', 'function zelk:start')
  return { alice, from }
}
// The player `name` uses the trigger; its run starts at the next tick, whose game time is returned.
function triggers(w, name) {
  const said = w.chat(name, 'trigger zelk_start')
  w.expect(said.ok, `${name}'s /trigger zelk_start was refused: ${said.said}`)
  return w.gametime + 1
}
const quiet = (w, runs, what) => w.expect(runs.every((r) => r.commands === 0),
  `${what}: commands run in ${runs.filter((r) => r.commands > 0).length} of ${runs.length} ticks`)
// While the trigger is on and nobody runs the effect, a tick's cost does not grow with the players.
function idleCost(w, runs, what) {
  const most = (k) => Math.max(...runs.map((r) => r[k]))
  w.expect(most('commands') <= 5 && most('playerScans') <= 2 && most('entityScans') === 0,
    `${what}, on and idle: at most ${most('commands')} commands, ${most('playerScans')} scans of the players` +
    ` and ${most('entityScans')} of every entity a tick`)
}

// The harm that `e` took: its damage, and whether it died.
const harm = (w, e) => `took ${w.damageTo(e)} damage${w.died(e) ? ' and died' : ''}`
const unharmed = (w, e) => w.damageTo(e) === 0 && !w.died(e)
const boat = (release) => release === '26.1' ? 'minecraft:oak_boat' : 'minecraft:boat'
// Each kind of vehicle a player rides, made at `pos`: a minecart off rails, a saddled horse, a boat on land.
const vehicles = {
  'a minecart': (w, pos) => w.addEntity('minecraft:minecart', pos),
  'a horse': (w, pos) => w.addEntity('minecraft:horse', pos, { saddled: true, health: 22 }),
  'a boat': (w, pos, release) => w.addEntity(boat(release), pos),
}
// Ticks `w` `n` times; returns the highest y that each of `entities` reached.
function watch(w, entities, n) {
  const highest = new Map(entities.map((e) => [e, e.pos.y]))
  for (let t = 0; t < n; t++) {
    w.tick()
    for (const e of entities) highest.set(e, Math.max(highest.get(e), e.pos.y))
  }
  return highest
}
// The operator Alice turns the trigger on, and waits a tick, in which the players get the trigger.
function triggerOn(w) {
  const alice = w.addPlayer('Alice', at(-300), { op: true })
  w.chat('Alice', 'function zelk:trigger_on')
  w.ticks(1)
  return alice
}
// `w` after a tick, in which the players who joined get the trigger.
const joined = (w) => { w.tick(); return w }

export const scenarios = {
  "an operator's run: steps 0 to 13 at their pitches, lifting all in reach but the caster and the tag's types"(
    w, release) {
    const alice = w.addPlayer('Alice', at(0), { op: true })
    const bob = w.addPlayer('Bob', at(0, 64, 3))
    const cow = w.addEntity('minecraft:cow', at(2))
    const kept = spared[release].map((type, k) => w.addEntity(`minecraft:${type}`, at(-1 - (k % 3), 64, k - 5)))
    w.ticks(3)
    const from = w.gametime
    w.chat('Alice', 'function zelk:start')
    const runs = w.ticks(14)
    ranInOrder(w, 'Alice', from)
    const heard = of(w, 'sound', 'Alice').map((e) => e.pitch)
    w.expect(heard.join(' ') === pitches.join(' '), `the flute played ${heard.join(' ')}`)
    w.expect(of(w, 'particle', 'Alice').length === 14, `${of(w, 'particle', 'Alice').length} particle commands, not 14`)
    w.expect(runs.every((r) => r.entityScans === 1), `entity scans a tick: ${runs.map((r) => r.entityScans)}`)
    w.expect(alice.pos.y === 64, `the caster moved to y ${alice.pos.y}`)
    w.expect(cow.pos.y > 64, 'the cow within reach did not rise')
    w.expect(bob.pos.y > 64, 'Bob, a player within reach, did not rise')
    for (const e of kept) w.expect(e.pos.y === 64, `the ${e.type} in reach moved to y ${e.pos.y}`)
    quiet(w, w.ticks(30), 'after the run')
  },
  'a second start during a run starts again from step 0'(w) {
    const { from: first } = aliceStarts(w)
    w.ticks(5)
    const second = w.gametime
    w.chat('Alice', 'function zelk:start')
    w.ticks(14)
    const got = stepsOf(w, 'Alice', first)
    const want = `${asTicks([0, 1, 2, 3, 4])} ${asTicks(allSteps, second - first)}`
    w.expect(got === want, `the steps, as tick:step, are "${got}"`)
    quiet(w, w.ticks(20), 'after the second run')
  },
  "a run after another's has ended costs what the first cost"(w) {
    aliceStarts(w)
    w.addPlayer('Bob', at(100), { op: true })
    const first = w.ticks(14).map((r) => r.commands)
    w.ticks(5)
    w.chat('Bob', 'function zelk:start')
    const second = w.ticks(14).map((r) => r.commands)
    w.expect(second.join(' ') === first.join(' '), `commands a tick, first run ${first}, second ${second}`)
  },
  // Both fall back between steps and lift each other again (pack.md says so).
  'two operators who start in the same tick 4 blocks apart lift each other, evenly'(w) {
    const alice = w.addPlayer('Alice', at(0), { op: true })
    const bob = w.addPlayer('Bob', at(4), { op: true })
    const from = w.gametime
    w.chat('Alice', 'function zelk:start')
    w.chat('Bob', 'function zelk:start')
    const runs = w.ticks(14)
    ranInOrder(w, 'Alice', from)
    ranInOrder(w, 'Bob', from)
    w.expect(alice.pos.y > 64 && alice.pos.y === bob.pos.y, `Alice is at y ${alice.pos.y} and Bob at ${bob.pos.y}`)
    w.expect(runs.every((r) => r.entityScans === 1), `entity scans a tick: ${runs.map((r) => r.entityScans)}`)
    quiet(w, w.ticks(20), 'after the runs')
  },
  'the trigger, off: a player who is not an operator cannot start the effect'(w) {
    const bob = w.addPlayer('Bob', at(0))
    const said = w.chat('Bob', 'trigger zelk_start')
    w.expect(!said.ok && bob.messages.includes('You cannot trigger this objective yet'), `Bob saw: ${bob.messages}`)
    w.expect(!w.chat('Bob', 'function zelk:start').ok, 'Bob ran function zelk:start')
    quiet(w, w.ticks(20), 'after the refused trigger')
    w.expect(of(w, 'step', 'Bob').length === 0, 'a step ran')
  },
  "the trigger, on: a player's runs lift the cow beside them and no player; off again, refused"(w) {
    w.addPlayer('Alice', at(50), { op: true })
    const bob = w.addPlayer('Bob', at(0))
    const carol = w.addPlayer('Carol', at(3))
    const cow = w.addEntity('minecraft:cow', at(0, 64, 2))
    w.chat('Alice', 'function zelk:trigger_on')
    w.expect(carol.messages.some((m) => m.includes('/trigger zelk_start')), `Carol was not told: ${carol.messages}`)
    idleCost(w, w.ticks(2), '3 players')
    let highest = 64, cowRose = 0
    for (const round of [1, 2]) {
      const from = triggers(w, 'Bob')
      w.ticks(1)
      const before = of(w, 'step', 'Bob').length
      for (let t = 0; t < 24; t++) {
        w.tick()
        highest = Math.max(highest, bob.pos.y, carol.pos.y)
        cowRose = Math.max(cowRose, cow.pos.y - 64)
      }
      const steps = of(w, 'step', 'Bob').slice(before).map((e) => `${e.tick - from}:${e.step}`).join(' ')
      w.expect(steps === asTicks(allSteps), `Bob's steps after trigger ${round}, as tick:step, are "${steps}"`)
      w.ticks(80)
    }
    w.expect(highest === 64, `a player beside Bob's run rose to y ${highest}`)
    w.expect(cowRose > 0, "the cow beside Bob's run did not rise")
    w.chat('Alice', 'function zelk:trigger_off')
    w.expect(carol.messages.some((m) => m.includes('is off')), `Carol was not told it is off: ${carol.messages}`)
    w.ticks(2)
    w.expect(!w.chat('Bob', 'trigger zelk_start').ok, 'Bob triggered with the trigger off')
    quiet(w, w.ticks(20), 'with the trigger off again')
  },
  'the trigger, on: the same cost a tick for 50 players as for 200'(w) {
    w.addPlayer('Alice', at(0), { op: true })
    w.chat('Alice', 'function zelk:trigger_on')
    const cost = []
    for (const players of [50, 200]) {
      while (w.present().length < players) w.addPlayer(`P${w.present().length}`, at(w.present().length * 40))
      w.ticks(2)
      const runs = w.ticks(20)
      idleCost(w, runs, `${players} players`)
      cost.push(runs.map((r) => r.commands).join(' '))
    }
    w.expect(cost[0] === cost[1], `commands a tick: with 50 players ${cost[0]}, with 200 ${cost[1]}`)
  },
  "an operator's run and a player's run side by side: neither caster lifts itself, and players' runs spare players"(w) {
    const alice = w.addPlayer('Alice', at(0), { op: true })
    const bob = w.addPlayer('Bob', at(3))
    w.chat('Alice', 'function zelk:trigger_on')
    w.ticks(2)
    triggers(w, 'Bob')
    w.chat('Alice', 'function zelk:start')
    w.ticks(16)
    w.expect(of(w, 'step', 'Alice').length === 14 && of(w, 'step', 'Bob').length === 14,
      `steps: Alice ${of(w, 'step', 'Alice').length}, Bob ${of(w, 'step', 'Bob').length}`)
    w.expect(alice.pos.y === 64, `Alice, the operator, rose to y ${alice.pos.y}`)
    w.expect(bob.pos.y > 64, "Bob was not lifted by the operator's run")
  },
  'the trigger, on, through a /datapack disable and enable: it still works'(w) {
    w.addPlayer('Alice', at(50), { op: true })
    w.addPlayer('Bob', at(0))
    w.chat('Alice', 'function zelk:trigger_on')
    w.ticks(2)
    w.disable()
    w.ticks(3)
    w.enable()
    w.ticks(3)
    const from = triggers(w, 'Bob')
    w.ticks(20)
    ranInOrder(w, 'Bob', from)
  },
  '/reload during a run lets it finish'(w) {
    const { from } = aliceStarts(w)
    w.ticks(5)
    w.reload()
    w.ticks(12)
    ranInOrder(w, 'Alice', from)
  },
  'uninstall during a run stops it, leaves no objective and nothing scheduled, and names both ways out'(w) {
    const { alice } = aliceStarts(w)
    w.ticks(5)
    w.chat('Alice', 'function zelk:uninstall')
    const steps = of(w, 'step', 'Alice').length
    w.ticks(2)
    w.expect(of(w, 'step', 'Alice').length === steps, 'steps ran after the uninstall')
    const left = [...w.objectives.keys()].filter((o) => objectives.includes(o) || o.startsWith('zelk'))
    w.expect(left.length === 0, `objectives left: ${left}`)
    w.expect(w.scheduled.size === 0, `still scheduled: ${[...w.scheduled.keys()]}`)
    const told = (m) => /datapacks folder and \/reload/.test(m) && zip.test(m) && disable.test(m)
    w.expect(alice.messages.some(told), `Alice was not told both ways to remove the zip: ${alice.messages}`)
    quiet(w, w.ticks(20), 'after the uninstall')
  },
  'uninstall at the console says both ways out in the log'(w) {
    w.console('function zelk:uninstall')
    const told = (m) => /\/reload/.test(m) && zip.test(m) && disable.test(m)
    w.expect(w.serverLog.some(told), `the console saw: ${w.serverLog}`)
  },
  'after an uninstall, with the zip still there, the trigger and a start work again'(w) {
    w.addPlayer('Alice', at(50), { op: true })
    w.addPlayer('Bob', at(0))
    w.chat('Alice', 'function zelk:uninstall')
    w.ticks(2)
    w.chat('Alice', 'function zelk:trigger_on')
    w.ticks(1)
    const from = triggers(w, 'Bob')
    w.ticks(20)
    ranInOrder(w, 'Bob', from)
    w.chat('Alice', 'function zelk:uninstall')
    w.ticks(2)
    const start = w.gametime
    w.chat('Alice', 'function zelk:start')
    w.ticks(20)
    ranInOrder(w, 'Alice', start)
  },
  'a start without an entity says so and starts nothing, and costs the trigger nothing'(w) {
    w.addPlayer('Alice', at(0), { op: true })
    w.chat('Alice', 'function zelk:trigger_on')
    w.ticks(2)
    w.console('function zelk:start')
    w.expect(w.serverLog.some((m) => m.includes('zelk:start')), `the console saw: ${w.serverLog}`)
    idleCost(w, w.ticks(20), 'after a start without an entity')
    w.expect(w.events.filter((e) => e.kind === 'step').length === 0, 'a step ran')
  },
  'a hundred idle ticks run no command'(w) {
    w.addPlayer('Alice', at(0), { op: true })
    w.addEntity('minecraft:cow', at(3))
    quiet(w, w.ticks(100), 'idle')
  },
  'a run stopped halfway does not resume when another starts'(w) {
    const { alice } = aliceStarts(w)
    w.addPlayer('Bob', at(100), { op: true })
    w.ticks(5)
    alice.online = false
    w.ticks(40)
    alice.online = true
    w.addPlayer('Carol', at(-100), { op: true })
    w.chat('Carol', 'function zelk:start')
    w.ticks(5)
    w.disable()
    w.ticks(40)
    w.enable()
    w.ticks(1)
    const from = w.gametime
    w.chat('Bob', 'function zelk:start')
    w.ticks(20)
    for (const [who, why] of [['Alice', 'who left'], ['Carol', 'whose pack was disabled']]) {
      const ran = of(w, 'step', who).length
      w.expect(ran === 5, `${who}, ${why}, ran ${ran} steps, not 5`)
    }
    ranInOrder(w, 'Bob', from)
  },
  "a caster who starts a run riding a minecart, a horse or a boat is neither lifted nor hurt by it"(w, release) {
    triggerOn(w)
    const casters = []
    for (const [k, [what, make]] of Object.entries(vehicles).entries()) {
      for (const [kind, op] of [["an operator's", true], ["a player's", false]]) {
        const name = `${op ? 'Op' : 'Player'}${k}`
        const caster = w.addPlayer(name, at(100 * casters.length), { op })
        w.mount(caster, make(w, at(100 * casters.length), release))
        casters.push({ caster, what, kind, start: op ? 'function zelk:start' : 'trigger zelk_start' })
      }
    }
    joined(w)
    for (const { caster, start } of casters) w.chat(caster.holder, start)
    const highest = watch(w, casters.map((c) => c.caster), 400)
    for (const { caster, what, kind } of casters) {
      const rose = highest.get(caster) - 64
      w.expect(rose < 1 && unharmed(w, caster),
        `${caster.holder}, who started ${kind} run riding ${what}, rose ${rose.toFixed(1)} blocks and ` +
        harm(w, caster))
    }
  },
  "a player's run beside players riding a minecart, a horse or a boat lifts and hurts none of them"(w, release) {
    triggerOn(w)
    const bob = w.addPlayer('Bob', at(0))
    const riders = []
    for (const [what, make] of Object.entries(vehicles)) {
      for (const d of [2, 4, 6, 10]) {
        const pos = at(d * Math.cos(riders.length), 64, d * Math.sin(riders.length))
        const rider = w.addPlayer(`Rider${riders.length}`, pos)
        w.mount(rider, make(w, pos, release))
        riders.push({ rider, what, d })
      }
    }
    joined(w)
    triggers(w, 'Bob')
    const highest = watch(w, riders.map((r) => r.rider), 400)
    for (const { rider, what, d } of riders) {
      const rose = highest.get(rider) - 64
      w.expect(rose < 1 && unharmed(w, rider),
        `a player riding ${what} ${d} blocks from Bob's run rose ${rose.toFixed(1)} blocks and ${harm(w, rider)}`)
    }
    w.expect(bob.pos.y === 64, `Bob rose to y ${bob.pos.y}`)
  },
  "a player's run beside players riding each mount of the release lifts none of them"(w, release) {
    // What a player can ride, by the release it came in.
    const boats = ['oak', 'spruce', 'birch', 'jungle', 'acacia', 'dark_oak', 'mangrove', 'cherry']
      .flatMap((wood) => [`${wood}_boat`, `${wood}_chest_boat`])
    const mounts = {
      '1.14.4': ['minecart', 'boat', 'horse', 'donkey', 'mule', 'skeleton_horse', 'zombie_horse', 'llama',
        'trader_llama', 'pig'],
      '1.16': ['strider'], '1.19': ['chest_boat'], '1.20': ['camel'],
      '1.21.2': ['bamboo_raft', 'bamboo_chest_raft', ...boats],
      '1.21.4': ['pale_oak_boat', 'pale_oak_chest_boat'], '1.21.6': ['happy_ghast'],
      '1.21.11': ['camel_husk', 'nautilus', 'zombie_nautilus'],
    }
    const types = Object.values(mounts).flat().map((t) => `minecraft:${t}`).filter((t) => w.types.has(t))
    triggerOn(w)
    w.addPlayer('Bob', at(0))
    const riders = types.map((type, k) => {
      const pos = at(3 * Math.cos(k), 64, 3 * Math.sin(k))
      const rider = w.addPlayer(`Rider${k}`, pos)
      w.mount(rider, w.addEntity(type, pos, { saddled: true }))
      return rider
    })
    joined(w)
    triggers(w, 'Bob')
    const highest = watch(w, riders, 20)
    for (const [k, rider] of riders.entries())
      w.expect(highest.get(rider) < 65, `a player riding a ${types[k]} beside Bob's run rose to y ` +
        highest.get(rider))
  },
  "a player's run beside villagers, wolves, cows, sheep and horses at 0.5 to 14 blocks lifts them, hurting none"(w) {
    triggerOn(w)
    w.addPlayer('Bob', at(0))
    const animals = []
    for (const type of ['villager', 'wolf', 'cow', 'sheep', 'horse']) {
      for (const d of [0.5, 1, 2, 4, 6, 8, 10, 12, 14]) {
        const angle = animals.length * 2.4
        const e = w.addEntity(`minecraft:${type}`, at(d * Math.cos(angle), 64, d * Math.sin(angle)), { tamed: true })
        animals.push({ e, d })
      }
    }
    joined(w)
    triggers(w, 'Bob')
    const highest = watch(w, animals.map((a) => a.e), 600)
    for (const { e, d } of animals)
      w.expect(unharmed(w, e), `the ${e.type.replace('minecraft:', '')} ${d} blocks from Bob's run ${harm(w, e)}`)
    const lifted = animals.filter(({ e }) => highest.get(e) > 65).length
    w.expect(lifted >= animals.length / 2, `Bob's run lifted ${lifted} of the ${animals.length} animals`)
  },
  "a player's run beside a leashed cow and a TNT minecart breaks no lead and sets nothing off"(w) {
    triggerOn(w)
    w.addPlayer('Bob', at(0))
    const cow = w.addEntity('minecraft:cow', at(3))
    w.leash(cow, w.addEntity('minecraft:leash_knot', at(4)))
    const tnt = w.addEntity('minecraft:tnt_minecart', at(0, 64, 3))
    joined(w)
    triggers(w, 'Bob')
    w.ticks(400)
    const leads = w.events.filter((e) => e.kind === 'drop' && e.item === 'minecraft:lead').length
    w.expect(leads === 0 && cow.leashedTo, `the cow's lead broke: ${leads} leads dropped`)
    const explosions = w.events.filter((e) => e.kind === 'explosion').length
    w.expect(explosions === 0 && tnt.online, `the TNT minecart exploded (${explosions})`)
  },
  "a villager in a cell under a roof beside a player's run is not put into the roof"(w) {
    triggerOn(w)
    w.addPlayer('Bob', at(0))
    for (let x = 1; x <= 3; x++) for (let z = -1; z <= 1; z++) w.place(x, 67, z)
    const villager = w.addEntity('minecraft:villager', at(2.5, 64, 0.5))
    joined(w)
    triggers(w, 'Bob')
    w.ticks(400)
    const walls = w.events.filter((e) => e.kind === 'damage' && e.cause === 'in_wall' && e.by === villager.holder)
    w.expect(unharmed(w, villager),
      `the villager under the roof ${harm(w, villager)}, ${walls.length} times inside a block`)
  },
  "a player who triggers every tick for 200 ticks runs every 5 seconds, told the wait; an operator sets none"(
    w) {
    triggerOn(w)
    const bob = w.addPlayer('Bob', at(0))
    const carol = w.addPlayer('Carol', at(50))
    joined(w)
    for (let t = 0; t < 200; t++) { w.chat('Bob', 'trigger zelk_start'); w.tick() }
    const notes = of(w, 'sound', 'Bob').length
    w.expect(notes === 28, `Bob's triggers every tick for 200 ticks played ${notes} notes, not 28 (2 runs)`)
    const told = bob.messages.filter((m) => /^Your next zelk:tarnivelle run can start in \d s$/.test(m))
    w.expect(told.includes('Your next zelk:tarnivelle run can start in 5 s') &&
      told.includes('Your next zelk:tarnivelle run can start in 1 s'), `Bob was told: ${told.slice(0, 3)}`)
    w.expect(!carol.messages.some((m) => m.includes('can start in')), `Carol was told Bob's wait: ${carol.messages}`)
    w.chat('Alice', 'scoreboard players set &wait zelk_calc 0')
    const before = of(w, 'sound', 'Bob').length
    for (let t = 0; t < 20; t++) { w.chat('Bob', 'trigger zelk_start'); w.tick() }
    const after = of(w, 'sound', 'Bob').length - before
    w.expect(after >= 19, `with no wait, Bob's triggers every tick for 20 ticks played ${after} notes, not 19 or 20`)
  },
  "a spectator's trigger starts nothing, and they are told why"(w) {
    triggerOn(w)
    const eve = w.addPlayer('Eve', at(0), { gamemode: 'spectator' })
    const cow = w.addEntity('minecraft:cow', at(2))
    joined(w)
    triggers(w, 'Eve')
    w.ticks(20)
    w.expect(of(w, 'step', 'Eve').length === 0 && cow.pos.y === 64, `the spectator's trigger ran ` +
      `${of(w, 'step', 'Eve').length} steps`)
    w.expect(eve.messages.some((m) => m.startsWith('Spectators cannot start')), `Eve was told: ${eve.messages}`)
  },
  "a trigger sent a value: set -3 starts nothing and leaves no debt, set 5 is one trigger"(w) {
    triggerOn(w)
    w.addPlayer('Bob', at(0))
    joined(w)
    w.chat('Bob', 'trigger zelk_start set -3')
    w.ticks(20)
    w.expect(of(w, 'step', 'Bob').length === 0, `set -3 ran ${of(w, 'step', 'Bob').length} steps`)
    triggers(w, 'Bob')
    w.ticks(120)
    w.expect(of(w, 'step', 'Bob').length === 14,
      `a plain trigger after set -3 ran ${of(w, 'step', 'Bob').length} steps`)
    w.chat('Bob', 'trigger zelk_start set 5')
    w.ticks(120)
    w.expect(of(w, 'step', 'Bob').length === 28, `set 5 ran ${of(w, 'step', 'Bob').length - 14} steps, not 14`)
  },
  "what every run spares stays: end crystals, area effect clouds, mannequins, smithed.strict; a player's, shulkers too"(
    w, release) {
    const alice = triggerOn(w)
    alice.pos = at(0)
    w.addPlayer('Bob', at(200))
    const types = ['end_crystal', 'area_effect_cloud', ...(release === '26.1' ? ['mannequin'] : [])]
    const place = (x) => types.map((t, k) => w.addEntity(`minecraft:${t}`, at(x + 2 + k)))
      .concat(w.addEntity('minecraft:zombie', at(x, 64, 3), { tags: ['smithed.strict'] }))
    const kept = [...place(0), ...place(200)]
    const shulker = w.addEntity('minecraft:shulker', at(200, 64, -3))
    w.chat('Alice', 'function zelk:start')
    joined(w)
    triggers(w, 'Bob')
    watch(w, [], 100)
    for (const e of kept) {
      const run = e.pos.x < 100 ? "an operator's" : "a player's"
      w.expect(e.pos.y === 64 && unharmed(w, e), `the ${e.type} ${e.tags.size ? 'marked smithed.strict ' : ''}beside ` +
        `${run} run moved to y ${e.pos.y.toFixed(1)} and ${harm(w, e)}`)
    }
    const away = w.events.some((e) => e.kind === 'teleport' && e.by === shulker.holder)
    w.expect(!away, "the shulker beside a player's run was lifted off its block and teleported away")
  },
  "an operator's run inside a player's reach, and a player who joins during it: the player's run lifts neither"(w) {
    // Bob's run starts first: its last steps reach Alice, 10 blocks away, while her run's first
    // steps reach neither Bob nor Dave, who joins 13 blocks from her.
    const alice = triggerOn(w)
    alice.pos = at(0)
    w.addPlayer('Bob', at(10))
    joined(w)
    triggers(w, 'Bob')
    w.ticks(10)
    w.chat('Alice', 'function zelk:start')
    const dave = w.addPlayer('Dave', at(13))
    const highest = watch(w, [alice, dave], 10)
    w.expect(highest.get(alice) === 64, `Alice, casting an operator's run, rose to y ${highest.get(alice)}`)
    w.expect(highest.get(dave) === 64, `Dave, who joined during Bob's run, rose to y ${highest.get(dave)}`)
  },
  "two runs beside many entities, out of a lowered command quota, lose that tick's steps and not the loop"(w, release) {
    triggerOn(w)
    // Each caster amid 100 cows, 40 blocks from the other.
    const cows = Array.from({ length: 200 }, (_, k) => w.addEntity('minecraft:cow',
      at(k % 10 + 40 * Math.floor(k / 100), 64, Math.floor(k / 10) % 10)))
    for (const [k, name] of ['Olly', 'Opal'].entries()) w.addPlayer(name, at(5 + 40 * k, 64, 5), { op: true })
    const carol = w.addPlayer('Carol', at(-100))
    joined(w)
    for (const name of ['Olly', 'Opal']) w.chat(name, 'function zelk:start')
    w.ticks(3)
    // 1.14.4 counts lines, later releases each entity's stage: a quota that the fourth step's tick
    // exceeds, set for that tick.
    w.commandLimit = release === '1.14.4' ? 40 : 300
    w.tick()
    w.commandLimit = 65536
    w.expect(w.events.some((e) => e.kind === 'out of commands'), 'the quota held')
    for (const cow of cows) cow.online = false
    w.ticks(30)
    const played = of(w, 'sound', 'Olly').length + of(w, 'sound', 'Opal').length
    w.expect(played === 27, `the two runs played ${played} of their 28 notes, not all but the one out of commands`)
    joined(w)
    const from = triggers(w, 'Carol')
    w.ticks(20)
    ranInOrder(w, 'Carol', from)
    w.expect(carol.messages.length > 0, 'Carol saw nothing')
  },
  "200 players online, 50 triggering every tick: per tick at most 3 scans of all players and 45 commands a run"(w) {
    triggerOn(w)
    const players = Array.from({ length: 200 },
      (_, k) => w.addPlayer(`P${k}`, at(40 * (k % 20), 64, 40 * Math.floor(k / 20))))
    const worst = { scans: 0, over: 0 }
    joined(w)
    // A run's start and 14 steps, and a tick of the wait.
    for (let t = 0; t < 16; t++) {
      for (const p of players.slice(0, 50)) w.chat(p.holder, 'trigger zelk_start')
      const running = () => w.present().filter((e) => w.score(e.holder, 'zelk_step') !== undefined).length
      const before = running()
      const cost = w.tick()
      const runs = Math.max(before, running())
      worst.scans = Math.max(worst.scans, cost.playerScans)
      // The idle 5, at most 45 for each run going or starting, and 16 for each trigger answered with the wait.
      worst.over = Math.max(worst.over, cost.commands - (5 + 45 * runs + 16 * 50))
    }
    w.expect(worst.scans <= 3, `${worst.scans} scans of all players in a tick, not at most 3`)
    w.expect(worst.over <= 0, `${worst.over} commands in a tick over 5, 45 a run going and 16 a trigger`)
  },
}
// Started 6 ticks before the game time wraps to 0, in a world played for about 3.4 years.
const wrapping = {
  "a player's trigger 20 ticks after a run that started before the wrap is told to wait"(w) {
    triggerOn(w)
    const bob = w.addPlayer('Bob', at(0))
    joined(w)
    triggers(w, 'Bob')
    w.ticks(20)
    triggers(w, 'Bob')
    w.ticks(20)
    w.expect(of(w, 'sound', 'Bob').length === 14, `Bob's two triggers across the wrap played ` +
      `${of(w, 'sound', 'Bob').length} notes, not one run's 14`)
    w.expect(bob.messages.some((m) => m.includes('can start in 4 s')), `Bob was told: ${bob.messages}`)
  },
  'a run started 6 ticks before the game time wraps plays its 14 notes, and the loop stops'(w) {
    const { from } = aliceStarts(w)
    w.ticks(14)
    ranInOrder(w, 'Alice', from)
    quiet(w, w.ticks(30), 'after the run')
  },
}

// Every scenario on the pack's files `pack` (readPack), in every release; returns the problems,
// each one line; with `first`, only those of the first scenario that has any.
export function problemsOf(pack, { first = false } = {}) {
  const problems = []
  for (const release of Object.keys(releases)) {
    for (const [table, options] of [[scenarios, {}], [wrapping, { gametime: 2147483647 - 7 }]]) {
      for (const [name, scenario] of Object.entries(table)) {
        const w = world(pack, release, options)
        try {
          scenario(w, release)
        } catch (e) {
          if (!(e instanceof Unmodelled)) throw e
          w.problems.push(e.message)
        }
        for (const p of w.problems) problems.push(`${release}: ${name}: ${p}`)
        if (first && problems.length) return problems
      }
    }
  }
  return problems
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const problems = problemsOf(readPack(process.argv[2]))
  for (const p of problems) console.log(p)
  const count = Object.keys(scenarios).length + Object.keys(wrapping).length
  console.log(problems.length ? `data pack model: ${problems.length} problems` :
    `data pack model: ${count} scenarios pass in ${Object.keys(releases).join(', ')}`)
  process.exit(problems.length ? 1 : 0)
}
