// Runs the data pack in the model of the game (model.mjs), tick by tick, in each folder layout,
// through a table of scenarios; each says what a player or an operator must see. Each problem is
// one line naming the layout and the scenario; the status is 1 if there is any.
// Usage: node scenarios.mjs PACK-FOLDER
import { Unmodelled, World, layouts } from './model.mjs'

const pack = process.argv[2]
// The pitches of steps 0 to 13: a semitone apart, from the one below 1.0 to 2.0.
const pitches = ['0.943874', '1.000000', '1.059463', '1.122462', '1.189207', '1.259921', '1.334840',
  '1.414214', '1.498307', '1.587401', '1.681793', '1.781797', '1.887749', '2.000000']
const objectives = ['zelk_uuidll', 'zelk_to_uuidll', 'zelk_calc', 'zelk_step', 'zelk_start']
const at = (x, y = 64, z = 0) => ({ x, y, z })

// A world with the pack loaded, and what the scenario needs to say what went wrong.
function world(layout) {
  const w = new World(pack, layout)
  w.reload()
  w.problems = []
  w.expect = (holds, text) => { if (!holds) w.problems.push(text) }
  // Runs n ticks; returns what each ran.
  w.ticks = (n) => Array.from({ length: n }, () => w.tick())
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
const quiet = (w, runs, what) => w.expect(runs.every((r) => r.commands === 0),
  `${what}: commands run in ${runs.filter((r) => r.commands > 0).length} of ${runs.length} ticks`)

const scenarios = {
  'one start: steps 0 to 13 on 14 ticks, at their pitches, and nothing after'(w, layout) {
    const alice = w.addPlayer('Alice', at(0), { op: true })
    const cow = w.addEntity('minecraft:cow', at(2))
    const stand = w.addEntity('minecraft:armor_stand', at(-1))
    const frame = w.addEntity('minecraft:glow_item_frame', at(0, 64, 1))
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
    w.expect(stand.pos.y === 64, `the armor stand moved to y ${stand.pos.y}`)
    // The tag before 1.21 cannot name the glow item frame, which 1.14.4 to 1.16.5 lack.
    const spared = layout === '1.21 and later'
    w.expect((frame.pos.y === 64) === spared, `the glow item frame ${spared ? 'rose' : 'stayed'}`)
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
  // Without gravity in the model, the one lifted first rises out of the other's reach; in the game
  // both fall back and lift each other again (pack.md says so).
  'two players who start in the same tick each run the effect, and one lifts the other'(w) {
    const alice = w.addPlayer('Alice', at(0), { op: true })
    const bob = w.addPlayer('Bob', at(4), { op: true })
    const from = w.gametime
    w.chat('Alice', 'function zelk:start')
    w.chat('Bob', 'function zelk:start')
    const runs = w.ticks(14)
    ranInOrder(w, 'Alice', from)
    ranInOrder(w, 'Bob', from)
    w.expect(alice.pos.y > 64 || bob.pos.y > 64, 'neither was lifted')
    const number = (p) => w.score(p, 'zelk_uuidll')?.value
    w.expect(number('Alice') !== number('Bob'), `both have the number ${number('Alice')}`)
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
  'the trigger, on: a player starts the effect, and again later; off again, refused'(w) {
    w.addPlayer('Alice', at(50), { op: true })
    w.addPlayer('Bob', at(0))
    w.chat('Alice', 'function zelk:trigger_on')
    const idle = w.ticks(2)
    w.expect(idle.every((r) => r.playerScans <= 1 && r.entityScans === 0),
      `on and idle, scans a tick: players ${idle.map((r) => r.playerScans)},` +
      ` entities ${idle.map((r) => r.entityScans)}`)
    for (const round of [1, 2]) {
      const said = w.chat('Bob', 'trigger zelk_start')
      w.expect(said.ok, `Bob's trigger ${round} was refused: ${said.said}`)
      const from = w.gametime + 1
      w.ticks(1)
      const before = of(w, 'step', 'Bob').length
      w.ticks(24)
      const steps = of(w, 'step', 'Bob').slice(before).map((e) => `${e.tick - from}:${e.step}`).join(' ')
      w.expect(steps === asTicks(allSteps), `Bob's steps after trigger ${round}, as tick:step, are "${steps}"`)
    }
    w.chat('Alice', 'function zelk:trigger_off')
    w.expect(!w.chat('Bob', 'trigger zelk_start').ok, 'Bob triggered with the trigger off')
    w.ticks(2)
    quiet(w, w.ticks(20), 'with the trigger off again')
  },
  '/reload during a run lets it finish'(w) {
    const { from } = aliceStarts(w)
    w.ticks(5)
    w.reload()
    w.ticks(12)
    ranInOrder(w, 'Alice', from)
  },
  'uninstall during a run stops it and leaves no objective and nothing scheduled'(w) {
    const { alice } = aliceStarts(w)
    w.ticks(5)
    w.chat('Alice', 'function zelk:uninstall')
    const steps = of(w, 'step', 'Alice').length
    w.ticks(2)
    w.expect(of(w, 'step', 'Alice').length === steps, 'steps ran after the uninstall')
    const left = [...w.objectives.keys()].filter((o) => objectives.includes(o) || o.startsWith('zelk'))
    w.expect(left.length === 0, `objectives left: ${left}`)
    w.expect(w.scheduled.size === 0, `still scheduled: ${[...w.scheduled.keys()]}`)
    w.expect(alice.messages.some((m) => /datapacks/.test(m) && /\.zip/.test(m)),
      `Alice was not told how to remove the zip: ${alice.messages}`)
    quiet(w, w.ticks(20), 'after the uninstall')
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

let problems = 0
for (const layout of Object.keys(layouts)) {
  for (const [name, scenario] of Object.entries(scenarios)) {
    const w = world(layout)
    try {
      scenario(w, layout)
    } catch (e) {
      if (!(e instanceof Unmodelled)) throw e
      w.problems.push(e.message)
    }
    for (const p of w.problems) { problems++; console.log(`${layout}: ${name}: ${p}`) }
  }
}
console.log(problems ? `data pack model: ${problems} problems` :
  `data pack model: ${Object.keys(scenarios).length} scenarios pass in both layouts`)
process.exit(problems ? 1 : 0)
