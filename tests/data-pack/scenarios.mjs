// Runs the data pack in the model of the game (model.mjs), tick by tick, in each release it
// models, through a table of scenarios; each says what a player or an operator must see. Each
// problem is one line naming the release and the scenario; the status is 1 if there is any.
// Usage: node scenarios.mjs PACK-FOLDER
import { pathToFileURL } from 'node:url'
import { Unmodelled, World, readPack, releases } from './model.mjs'

// The pitches of steps 0 to 13: a semitone apart, from the one below 1.0 to 2.0.
const pitches = ['0.943874', '1.000000', '1.059463', '1.122462', '1.189207', '1.259921', '1.334840',
  '1.414214', '1.498307', '1.587401', '1.681793', '1.781797', '1.887749', '2.000000']
const objectives = ['zelk_uuidll', 'zelk_to_uuidll', 'zelk_calc', 'zelk_step', 'zelk_start']
const zip = /tarnivelle-steps-[0-9.]+-data-pack\.zip/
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
  // Without gravity in the model, both stay level; in the game both fall back and lift each other
  // again (pack.md says so).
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
    let highest = 64
    for (const round of [1, 2]) {
      const from = triggers(w, 'Bob')
      w.ticks(1)
      const before = of(w, 'step', 'Bob').length
      for (let t = 0; t < 24; t++) { w.tick(); highest = Math.max(highest, bob.pos.y, carol.pos.y) }
      const steps = of(w, 'step', 'Bob').slice(before).map((e) => `${e.tick - from}:${e.step}`).join(' ')
      w.expect(steps === asTicks(allSteps), `Bob's steps after trigger ${round}, as tick:step, are "${steps}"`)
    }
    w.expect(highest === 64, `a player beside Bob's run rose to y ${highest}`)
    w.expect(cow.pos.y > 64, "the cow beside Bob's run did not rise")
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
    const told = (m) => /datapacks folder and \/reload/.test(m) && zip.test(m) && /\/datapack disable "file\//.test(m)
    w.expect(alice.messages.some(told), `Alice was not told both ways to remove the zip: ${alice.messages}`)
    quiet(w, w.ticks(20), 'after the uninstall')
  },
  'uninstall at the console says both ways out in the log'(w) {
    w.console('function zelk:uninstall')
    const told = (m) => /\/reload/.test(m) && zip.test(m) && /\/datapack disable "file\//.test(m)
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
  'a start without an entity says so and starts nothing'(w) {
    w.addPlayer('Alice', at(0))
    w.console('function zelk:start')
    w.expect(w.serverLog.some((m) => m.includes('zelk:start')), `the console saw: ${w.serverLog}`)
    w.ticks(20)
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
}
// Started 6 ticks before the game time wraps to 0, in a world played for about 3.4 years.
const wrapping = {
  'a run started 6 ticks before the game time wraps plays its 14 notes, and the loop stops'(w) {
    const { from } = aliceStarts(w)
    w.ticks(14)
    ranInOrder(w, 'Alice', from)
    quiet(w, w.ticks(30), 'after the run')
  },
}

// Every scenario on the pack's files `pack` (readPack), in every release; returns the problems,
// each one line.
export function problemsOf(pack) {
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
