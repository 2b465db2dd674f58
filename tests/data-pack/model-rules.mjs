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
    const { folders, overlays } = releases[release]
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
    const want = (entry, expected, what) => {
      const got = which(entry)
      if (got !== expected) problems.push(`${what}: ${got}, not ${expected}`)
    }
    want(covering, overlays ? 2 : 1, 'an entry covering its format')
    want({ ...covering, formats: [format + 1, format + 1], min_format: format + 1, max_format: format + 1 }, 1,
      'an entry for another format')
    const noFormats = overlays === 'formats' ? 'refused' : overlays ? 2 : 1
    want({ directory: 'over', min_format: format, max_format: format }, noFormats, 'an entry without formats')
    // Both cover 1.20.4's format 26.
    const oldOnly = overlays === 'min and max' ? 'refused' : overlays ? 2 : 1
    want({ directory: 'over', formats: [18, 41] }, oldOnly, 'an entry without min_format and max_format')
    want({ directory: 'over', formats: [18, 40], min_format: 18, max_format: 41 }, oldOnly,
      'an entry whose formats and min_format to max_format differ')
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
    const want = releases[release].loadAfterTick ? undefined : 1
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
