// A model of the game's server running the data pack, tick by tick: exactly the commands that the
// pack's functions use, with the rules of the game's code in three releases that differ where the
// pack can tell: 1.14.4 (the oldest the pack is for), 1.20.4 (the last of the old folder names,
// with overlays) and 26.1 (the newest command tree that minecraft-data holds). A command the model
// does not know stops it, so a new command in the pack must be modelled before the scenarios pass.
//
// Each rule, with the class of the game's code it follows (names as decompiled):
// - A tick: ServerFunctionManager (CommandFunctionManager in 1.14.4) runs #minecraft:tick, and
//   #minecraft:load once after a reload: after #minecraft:tick in 1.14.4, before it from 1.20.
//   Then ServerLevel advances the game time and runs what `schedule` queued for it
//   (TimerQueue), then ticks the entities. A new world starts at game time 0.
// - `time query gametime` gives the game time modulo 2147483647 (TimeCommand).
// - Scores are Java ints and wrap; `/=` and `%=` floor and fail on 0 (OperationArgument).
// - execute runs each subcommand for every context before the next one, and the command last,
//   for every context that is left (ExecuteCommand, with brigadier's forks). A context whose
//   condition fails on a missing objective is dropped, as a fork's error is.
// - `execute store result score` resolves its targets and objective when it is reached, before
//   its command runs; a missing objective fails the whole command. A failed command stores 0.
// - `execute if score` and `unless score` both fail on an objective that does not exist.
// - 1.14.4 queues a function that a function calls until the calling command has ended, then
//   runs it before the caller's next line, and the command's result is 0 (CommandFunctionManager);
//   1.20.4 and 26.1 run it at once, for each context in turn.
// - `schedule function F 0t` fails: "Can't schedule for current tick" (ScheduleCommand); a
//   second schedule of F replaces the first.
// - An entity type tag that names a type the release lacks: 1.14.4 loads it empty and logs an
//   error; 1.20.4 and 26.1 do not load the tag at all (TagLoader). A selector naming a tag that
//   is not there does not parse in 1.14.4, so the function that holds it does not load
//   (EntitySelectorOptions, CommandFunction); 1.20.4 and 26.1 parse it, and then no entity is of
//   that tag, so `type=!#tag` matches every entity.
// - Overlays, from 1.20.2 (OverlayMetadataSection, CompositePackResources): an entry whose
//   formats hold the release's format lays its folder over the pack, file by file. An entry
//   without `directory`, or without `formats` before 1.21.9, makes the pack unreadable; from
//   1.21.9 an entry gives `min_format` and `max_format`, and once one entry reaches format 81 or
//   below, every entry needs `formats` too, with the same range.
// - Item frames, paintings and leash knots check every 100 ticks that they still hang where they
//   were put, and break and drop as items if not (HangingEntity).
// These rules come from a reading of the game's decompiled code of 1.14.4, 1.20.4 and 26.1; the
// game releases' pack formats come from cmake/game-releases, their entity types from
// minecraft-data. What it leaves out: physics (a lifted entity stays where it was put; nothing
// falls or takes damage), blocks and chunks (the world is flat, all of it loaded), dimensions,
// the maxCommandChainLength limit, command feedback but for the messages scenarios read, and
// what `function` returns in 1.20.4 and 26.1.
import { readdirSync, readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { join, relative } from 'node:path'
import { gameReleases, older } from './game-releases.mjs'

// A command that fails in the game, with the game's message; the function goes on. Not an Error:
// commands fail often, and a stack trace each time is what the scenarios would spend most on.
export class CommandFailed { constructor(message) { this.message = message } }
// What the model cannot run: a command, selector or argument it does not model. It stops the run.
export class Unmodelled extends Error {}

// The pack format of a release: that of the last row of cmake/game-releases at or before it.
const formatOf = (release) => gameReleases.filter((row) => older(row.release, release) <= 0).at(-1).format
const old = { function: 'functions', functionTag: 'tags/functions', entityTag: 'tags/entity_types' }
const newer = { function: 'function', functionTag: 'tags/function', entityTag: 'tags/entity_type' }
// The releases the model runs, each with its pack format, folder names and rules.
export const releases = {
  '1.14.4': { format: formatOf('1.14.4'), folders: old, overlays: null, loadAfterTick: true, queuesFunctions: true,
    unknownType: 'empty tag', missingTagParses: false },
  '1.20.4': { format: formatOf('1.20.4'), folders: old, overlays: 'formats', loadAfterTick: false,
    queuesFunctions: false,
    unknownType: 'no tag', missingTagParses: true },
  '26.1': { format: formatOf('26.1'), folders: newer, overlays: 'min and max', loadAfterTick: false,
    queuesFunctions: false, unknownType: 'no tag',
    missingTagParses: true },
}
// The entity types of each release, from minecraft-data's lists.
const require = createRequire(import.meta.url)
const dataPaths = require('minecraft-data/minecraft-data/data/dataPaths.json').pc
export const entityTypes = (release) => new Set(require(
  `minecraft-data/minecraft-data/data/${dataPaths[release].entities}/entities.json`).map((e) => `minecraft:${e.name}`))
// The hanging entities, each with the item it drops when it breaks.
const hanging = { 'minecraft:item_frame': 'minecraft:item_frame',
  'minecraft:glow_item_frame': 'minecraft:glow_item_frame', 'minecraft:painting': 'minecraft:painting',
  'minecraft:leash_knot': 'minecraft:lead' }

const spawn = { x: 0, y: 64, z: 0 }
const intMax = 2147483647
const int = (n) => n | 0
const floorDiv = (a, b) => Math.floor(a / b)
const floorMod = (a, b) => a - b * Math.floor(a / b)

// "N", "N..", "..N" or "N..M", as a test of a number.
function range(text) {
  const m = text.match(/^(-?\d+)?(\.\.)?(-?\d+)?$/)
  if (!m || (!m[1] && !m[3])) throw new Unmodelled(`not a range: ${text}`)
  const low = m[1] === undefined ? -Infinity : Number(m[1])
  const high = m[2] ? (m[3] === undefined ? Infinity : Number(m[3])) : low
  return (n) => n >= low && n <= high
}

// The options of a selector, "a=1,scores={x=1..,y=2}", split at the commas outside braces.
function options(text) {
  const out = []
  let depth = 0, start = 0
  for (let i = 0; i <= text.length; i++) {
    if (text[i] === '{') depth++
    if (text[i] === '}') depth--
    if (i === text.length || (text[i] === ',' && depth === 0)) {
      if (i > start) {
        const item = text.slice(start, i)
        const eq = item.indexOf('=')
        out.push([item.slice(0, eq), item.slice(eq + 1)])
      }
      start = i + 1
    }
  }
  return out
}

// A format range as [low, high], from a number, a pair or {min_inclusive, max_inclusive}.
const span = (f) => Array.isArray(f) ? f : typeof f === 'object' && f ? [f.min_inclusive, f.max_inclusive] : [f, f]
const whole = (v) => Array.isArray(v) ? v[0] : v
// The formats that an overlay entry covers in `release`, or why the release refuses the pack.
function overlayEntry(entry, release) {
  const { overlays } = releases[release]
  if (typeof entry.directory !== 'string') return { refused: 'an overlay entry without a directory' }
  if (overlays === 'formats') {
    if (entry.formats === undefined) return { refused: `overlay ${entry.directory} has no formats` }
    return { range: span(entry.formats) }
  }
  if (entry.min_format === undefined || entry.max_format === undefined)
    return { refused: `overlay ${entry.directory} has no min_format and max_format` }
  return { range: [whole(entry.min_format), whole(entry.max_format)] }
}
// The overlay folders that `release` lays over the pack, or why it refuses the pack.
function overlaysOf(meta, release) {
  const entries = meta?.overlays?.entries ?? []
  if (!releases[release].overlays || entries.length === 0) return { folders: [] }
  const read = entries.map((e) => overlayEntry(e, release))
  const refused = read.find((r) => r.refused)
  if (refused) return { refused: refused.refused }
  // From 1.21.9, once an entry reaches format 81, every entry gives formats too, the same range.
  if (releases[release].overlays === 'min and max' && read.some((r) => r.range[0] <= 81)) {
    const bad = entries.find((e, i) => e.formats === undefined || String(span(e.formats)) !== String(read[i].range))
    if (bad) return { refused: `overlay ${bad.directory}: formats must give min_format to max_format` }
  }
  const format = releases[release].format
  const covers = (i) => read[i].range[0] <= format && format <= read[i].range[1]
  return { folders: entries.filter((e, i) => covers(i)).map((e) => e.directory) }
}

// The files of the unpacked pack in `folder`, by their paths in it.
export function readPack(folder) {
  return new Map(readdirSync(folder, { recursive: true, withFileTypes: true }).filter((e) => e.isFile())
    .map((e) => join(e.parentPath ?? e.path, e.name))
    .map((file) => [relative(folder, file), readFileSync(file, 'utf8')]))
}

export class World {
  // `pack`: the files of a pack, as readPack gives them.
  constructor(pack, release, { gametime = 0 } = {}) {
    this.pack = pack
    this.release = release
    this.rules = releases[release]
    this.types = entityTypes(release)
    this.enabled = true
    this.gametime = gametime
    this.objectives = new Map() // name -> { criterion, scores: Map holder -> { value, locked } }
    this.scheduled = new Map() // function id -> { time, order }
    this.order = 0
    this.entities = [] // { holder, type, pos, player, op, online, messages }
    this.serverLog = []
    this.events = [] // { tick, kind, ... }: steps, sounds, particles, drops
    this.counts = { commands: 0, entityScans: 0, playerScans: 0 }
    this.nextId = 1
    this.loadPending = false
    this.queued = null // 1.14.4: the functions a command calls, until it ends
    this.read()
  }

  // The pack's functions and tags, as a reload reads them: its base, then each overlay that the
  // release takes, file over file. A disabled or refused pack has none.
  read() {
    this.functions = new Map()
    this.functionTags = new Map()
    this.entityTags = new Map()
    this.refused = null
    if (!this.enabled) return
    const meta = this.pack.has('pack.mcmeta') ? JSON.parse(this.pack.get('pack.mcmeta')) : null
    const overlays = overlaysOf(meta, this.release)
    if (overlays.refused) { this.refused = overlays.refused; return }
    const files = new Map() // path under data/ -> text
    for (const root of ['', ...overlays.folders.map((f) => `${f}/`)]) {
      for (const [path, text] of this.pack)
        if (path.startsWith(`${root}data/`)) files.set(path.slice(root.length + 4), text)
    }
    const { folders } = this.rules
    const under = (folder, ext, visit) => {
      for (const [path, text] of files) {
        const [, namespace, ...rest] = path.split('/')
        const inside = rest.join('/')
        if (inside.startsWith(`${folder}/`) && inside.endsWith(ext))
          visit(`${namespace}:${inside.slice(folder.length + 1, -ext.length)}`, text)
      }
    }
    under(folders.entityTag, '.json', (id, text) => {
      const values = JSON.parse(text).values
      const unknown = values.filter((v) => !this.types.has(v))
      if (unknown.length === 0) this.entityTags.set(id, values)
      else if (this.rules.unknownType === 'empty tag') this.entityTags.set(id, [])
    })
    under(folders.functionTag, '.json', (id, text) => this.functionTags.set(id, JSON.parse(text).values))
    under(folders.function, '.mcfunction', (id, text) => {
      const lines = text.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))
      const missingTag = lines.some((l) => [...l.matchAll(/type=!?#([a-z0-9_.-]+:[a-z0-9_/.-]+)/g)]
        .some((m) => !this.entityTags.has(m[1])))
      if (!missingTag || this.rules.missingTagParses) this.functions.set(id, lines)
    })
  }

  addPlayer(name, pos, { op = false } = {}) {
    const player = { holder: name, type: 'minecraft:player', pos: { ...pos }, player: true, op, online: true,
      messages: [] }
    this.entities.push(player)
    return player
  }
  addEntity(type, pos, { item } = {}) {
    if (!this.types.has(type)) throw new Unmodelled(`${this.release} has no entity type ${type}`)
    const entity = { holder: `entity-${this.nextId++}`, type, pos: { ...pos }, player: false, online: true }
    if (hanging[type]) Object.assign(entity, { hangsAt: { ...pos }, check: 0, item })
    this.entities.push(entity)
    return entity
  }
  present() { return this.entities.filter((e) => e.online) }

  // What the server does when the world opens, and at /reload: read the pack, and run
  // #minecraft:load at the next tick.
  reload() {
    this.read()
    this.loadPending = true
  }
  // /datapack disable and enable, which reload.
  disable() { this.enabled = false; this.reload() }
  enable() { this.enabled = true; this.reload() }

  // One server tick: the function tags, then the game time advances, what is due runs in order,
  // and the entities tick.
  tick() {
    this.counts = { commands: 0, entityScans: 0, playerScans: 0 }
    const load = () => {
      if (!this.loadPending) return
      this.loadPending = false
      this.runTag('minecraft:load')
    }
    if (!this.rules.loadAfterTick) load()
    this.runTag('minecraft:tick')
    if (this.rules.loadAfterTick) load()
    this.gametime++
    for (;;) {
      const due = [...this.scheduled].filter(([, s]) => s.time <= this.gametime)
        .sort((a, b) => a[1].time - b[1].time || a[1].order - b[1].order)
      if (due.length === 0) break
      const [id] = due[0]
      this.scheduled.delete(id)
      // A scheduled function whose file has gone is dropped without running.
      if (this.functions.has(id)) this.call(id, this.serverContext())
    }
    for (const e of this.present().filter((e) => e.hangsAt)) {
      if (e.check++ !== 100) continue
      e.check = 0
      const { x, y, z } = e.hangsAt
      if (e.pos.x === x && e.pos.y === y && e.pos.z === z) continue
      e.online = false
      for (const item of [hanging[e.type], e.item].filter(Boolean))
        this.events.push({ tick: this.gametime, kind: 'drop', by: e.holder, item })
    }
    return this.counts
  }

  serverContext() { return { entity: null, pos: { ...spawn }, source: 'Server', level: 4 } }
  runTag(id) {
    for (const name of this.functionTags.get(id) ?? [])
      if (this.functions.has(name)) this.call(name, this.serverContext())
  }
  // A function run from outside any function: by a tag, the schedule, or a typed command.
  call(id, ctx) {
    const outer = this.queued
    this.queued = null
    try { return this.runFunction(id, ctx) } finally { this.queued = outer }
  }
  runFunction(id, ctx) {
    const lines = this.functions.get(id)
    if (/^zelk:tarnivelle\/\d+$/.test(id)) this.record('step', ctx, { step: Number(id.split('/')[1]) })
    let value = 0
    for (const line of lines) {
      const calls = []
      const outer = this.queued
      this.queued = this.rules.queuesFunctions ? calls : null
      try { value += this.command(line, ctx).value } finally { this.queued = outer }
      // 1.14.4: what the line called runs now, in order, before the next line.
      for (const [called, at] of calls) this.runFunction(called, at)
    }
    return { ok: true, value }
  }

  // A command typed into chat by the player `name`, or at the server console.
  chat(name, line) {
    const player = this.entities.find((e) => e.holder === name && e.online)
    return this.typed(line, { entity: player, pos: { ...player.pos }, source: name, level: player.op ? 4 : 0 }, player)
  }
  console(line) { return this.typed(line, this.serverContext(), null) }
  typed(line, ctx, player) {
    this.counts = { commands: 0, entityScans: 0, playerScans: 0 }
    const [name] = line.split(' ')
    if (['function', 'scoreboard', 'schedule', 'execute'].includes(name) && ctx.level < 2)
      return this.tell(player, { ok: false, value: 0, said: 'Unknown or incomplete command' })
    const outer = this.queued
    this.queued = null
    try { return this.tell(player, this.command(line, ctx)) } finally { this.queued = outer }
  }
  tell(player, done) {
    if (player && done.said) player.messages.push(done.said)
    return done
  }

  record(kind, ctx, what) {
    this.events.push({ tick: this.gametime, kind, by: ctx.entity?.holder ?? ctx.source, ...what })
  }
  message(to, text) { to.messages.push(text) }

  objective(name) {
    const o = this.objectives.get(name)
    if (!o) throw new CommandFailed(`Unknown scoreboard objective '${name}'`)
    return o
  }
  score(holder, name) { return this.objectives.get(name)?.scores.get(holder) }
  scoreOrNew(holder, name) {
    const scores = this.objective(name).scores
    if (!scores.has(holder)) scores.set(holder, { value: 0, locked: true })
    return scores.get(holder)
  }

  // The entities of a selector, from the execution context.
  select(text, ctx) {
    const m = text.match(/^@([sape])(?:\[(.*)\])?$/)
    if (!m) throw new Unmodelled(`the model knows no selector ${text}`)
    let found
    if (m[1] === 's') found = ctx.entity?.online ? [ctx.entity] : []
    else found = this.present().filter((e) => m[1] === 'e' || e.player)
    let bounded = false
    for (const [key, value] of options(m[2] ?? '')) {
      if (key === 'type') {
        const negate = value.startsWith('!')
        const id = value.replace(/^!/, '')
        // A function that names a missing tag loads only where a missing tag parses: it holds none.
        const tag = id.startsWith('#') ? this.entityTags.get(id.slice(1)) ?? [] : [id]
        found = found.filter((e) => tag.includes(e.type) !== negate)
      } else if (key === 'distance') {
        bounded = true
        const within = range(value)
        found = found.filter((e) => within(Math.hypot(e.pos.x - ctx.pos.x, e.pos.y - ctx.pos.y, e.pos.z - ctx.pos.z)))
      } else if (key === 'scores') {
        for (const [objective, bounds] of options(value.slice(1, -1))) {
          const within = range(bounds)
          found = found.filter((e) => {
            const s = this.score(e.holder, objective)
            return s !== undefined && within(s.value)
          })
        }
      } else throw new Unmodelled(`the model knows no selector option ${key}`)
    }
    if (m[1] === 'a') this.counts.playerScans++
    if (m[1] === 'e' && !bounded) this.counts.entityScans++
    return found
  }
  // The score holders that a target names: a selector's entities, a name, or "*" (every holder
  // of the objective, for reset).
  holders(text, ctx, objective) {
    if (text === '*') return [...(this.objectives.get(objective)?.scores.keys() ?? [])]
    if (text.startsWith('@')) return this.select(text, ctx).map((e) => e.holder)
    return [text]
  }

  // Runs one command; returns { ok, value, said } as the game's result and, for a player, its message.
  command(line, ctx) {
    this.counts.commands++
    return this.attempt(() => this.run(line.split(' '), line, ctx))
  }
  attempt(what) {
    try {
      return what()
    } catch (e) {
      if (e instanceof CommandFailed) return { ok: false, value: 0, said: e.message }
      throw e
    }
  }

  run(words, line, ctx) {
    const [name, ...args] = words
    const rest = (n) => line.split(' ').slice(n).join(' ')
    switch (name) {
      case 'execute': return this.execute(args, ctx)
      case 'function': {
        if (!this.functions.has(args[0])) throw new CommandFailed(`Unknown function ${args[0]}`)
        if (this.queued) { this.queued.push([args[0], ctx]); return { ok: true, value: 0 } }
        return this.runFunction(args[0], ctx)
      }
      case 'schedule': {
        const [what, id, time] = args
        if (what !== 'function' || !/^\d+t$/.test(time) || args.length !== 3)
          throw new Unmodelled(`the model knows no schedule ${rest(1)}`)
        if (!this.functions.has(id)) throw new CommandFailed(`Unknown function ${id}`)
        const ticks = Number(time.slice(0, -1))
        if (ticks === 0) throw new CommandFailed("Can't schedule for current tick")
        this.scheduled.set(id, { time: this.gametime + ticks, order: this.order++ })
        return { ok: true, value: this.gametime + ticks }
      }
      case 'time':
        if (rest(1) !== 'query gametime') throw new Unmodelled(`the model knows no time ${rest(1)}`)
        return { ok: true, value: this.gametime % intMax }
      case 'scoreboard': return this.scoreboard(args, ctx)
      case 'tp': {
        const m = rest(1).match(/^~ ~(-?\d*) ~$/)
        if (!m) throw new Unmodelled(`the model knows no tp ${rest(1)}`)
        if (!ctx.entity) throw new CommandFailed('No entity was found')
        ctx.entity.pos = { x: ctx.pos.x, y: ctx.pos.y + Number(m[1] || 0), z: ctx.pos.z }
        return { ok: true, value: 1 }
      }
      case 'particle':
        this.record('particle', ctx, { particle: args[0] })
        return { ok: true, value: 1 }
      case 'playsound': {
        const [sound, category, target, x, y, z, volume, pitch] = args
        if (target !== '@a' || `${x}${y}${z}` !== '~~~' || args.length !== 8)
          throw new Unmodelled(`the model knows no playsound ${rest(1)}`)
        this.record('sound', ctx, { sound, category, volume, pitch })
        return { ok: true, value: this.present().filter((e) => e.player).length }
      }
      case 'tellraw': {
        const text = JSON.parse(rest(2))
        if (typeof text !== 'string') throw new Unmodelled(`the model knows only text strings in tellraw: ${rest(2)}`)
        const to = this.select(args[0], ctx).filter((e) => e.player)
        if (to.length === 0) throw new CommandFailed('No player was found')
        for (const player of to) this.message(player, text)
        return { ok: true, value: to.length }
      }
      case 'say': {
        const said = `[${ctx.entity?.holder ?? ctx.source}] ${rest(1)}`
        this.serverLog.push(said)
        for (const player of this.present().filter((e) => e.player)) this.message(player, said)
        return { ok: true, value: 1 }
      }
      case 'trigger': {
        if (args.length !== 1) throw new Unmodelled(`the model knows no trigger ${rest(1)}`)
        const objective = this.objective(args[0])
        if (objective.criterion !== 'trigger')
          throw new CommandFailed("You can only trigger objectives that are 'trigger' type")
        if (!ctx.entity?.player) throw new CommandFailed('A player is required to run this command here')
        const s = objective.scores.get(ctx.entity.holder)
        if (!s || s.locked) throw new CommandFailed('You cannot trigger this objective yet')
        s.locked = true
        s.value = int(s.value + 1)
        return { ok: true, value: s.value, said: `Triggered [${args[0]}]` }
      }
      default: throw new Unmodelled(`the model knows no command ${name}: ${line}`)
    }
  }

  scoreboard(args, ctx) {
    const [kind, verb, ...more] = args
    if (kind === 'objectives' && verb === 'add') {
      const [name, criterion] = more
      if (!['dummy', 'trigger'].includes(criterion)) throw new Unmodelled(`the model knows no criterion ${criterion}`)
      if (this.objectives.has(name)) throw new CommandFailed('An objective already exists by that name')
      if (name.length > 16) throw new CommandFailed('The objective name is too long, at most 16 characters')
      this.objectives.set(name, { criterion, scores: new Map() })
      return { ok: true, value: this.objectives.size }
    }
    if (kind === 'objectives' && verb === 'remove') {
      this.objective(more[0])
      this.objectives.delete(more[0])
      return { ok: true, value: this.objectives.size }
    }
    if (kind !== 'players') throw new Unmodelled(`the model knows no scoreboard ${kind} ${verb}`)
    const [target, objective, ...values] = more
    const named = (text) => {
      const h = this.holders(text, ctx, objective)
      if (h.length === 0) throw new CommandFailed('No entity was found')
      return h
    }
    const number = (text) => {
      const n = Number(text)
      if (!Number.isInteger(n) || n !== int(n)) throw new Unmodelled(`not an int: ${text}`)
      return n
    }
    switch (verb) {
      case 'set': case 'add': case 'remove': {
        this.objective(objective)
        const by = { set: 0, add: 1, remove: -1 }[verb] * number(values[0])
        let value = 0
        for (const holder of named(target)) {
          const s = this.scoreOrNew(holder, objective)
          s.value = verb === 'set' ? number(values[0]) : int(s.value + by)
          value += s.value
        }
        return { ok: true, value }
      }
      case 'reset': {
        const scores = this.objective(objective).scores
        const holders = named(target)
        for (const holder of holders) scores.delete(holder)
        return { ok: true, value: holders.length }
      }
      case 'enable': {
        if (this.objective(objective).criterion !== 'trigger')
          throw new CommandFailed('You can only enable trigger-objectives')
        let enabled = 0
        for (const holder of named(target)) {
          const s = this.scoreOrNew(holder, objective)
          if (s.locked) { s.locked = false; enabled++ }
        }
        if (enabled === 0) throw new CommandFailed('Trigger is already enabled')
        return { ok: true, value: enabled }
      }
      case 'get': {
        this.objective(objective)
        const s = this.score(named(target)[0], objective)
        if (!s) throw new CommandFailed(`Can't get value of ${objective} for ${target}; none is set`)
        return { ok: true, value: s.value }
      }
      case 'operation': {
        const [op, source, sourceObjective] = values
        this.objective(objective)
        this.objective(sourceObjective)
        const nonzero = (b) => { if (b === 0) throw new CommandFailed("Can't divide by zero"); return b }
        const apply = {
          '=': (a, b) => b, '+=': (a, b) => int(a + b), '-=': (a, b) => int(a - b), '*=': Math.imul,
          '/=': (a, b) => int(floorDiv(a, nonzero(b))), '%=': (a, b) => floorMod(a, nonzero(b)),
          '<': Math.min, '>': Math.max,
        }[op]
        if (!apply) throw new Unmodelled(`the model knows no operation ${op}`)
        const targets = named(target), sources = named(source)
        let value = 0
        // A holder without a score gets 0 first, on either side.
        for (const t of targets) {
          const a = this.scoreOrNew(t, objective)
          for (const s of sources) a.value = apply(a.value, this.scoreOrNew(s, sourceObjective).value)
          value += a.value
        }
        return { ok: true, value }
      }
      default: throw new Unmodelled(`the model knows no scoreboard players ${verb}`)
    }
  }

  // execute: each subcommand, left to right, for every context there is, then the command for
  // each context left. A context carries the stores that it met on the way.
  execute(words, start) {
    let contexts = [{ ...start, stores: [] }]
    let failed = null
    // A subcommand that fails for one context drops that context, as the game's forks do.
    const each = (step) => {
      contexts = contexts.flatMap((c) => {
        try { return step(c) } catch (e) {
          if (!(e instanceof CommandFailed)) throw e
          failed = e
          return []
        }
      })
    }
    let i = 0
    while (i < words.length) {
      const sub = words[i]
      if (sub === 'as' || sub === 'at') {
        const selector = words[i + 1]
        const moved = (c, e) => sub === 'as' ? { ...c, entity: e } : { ...c, pos: { ...e.pos } }
        each((c) => this.select(selector, c).map((e) => moved(c, e)))
        i += 2
      } else if (sub === 'if' || sub === 'unless') {
        const [kind, a, aObjective, op, b, bObjective] = words.slice(i + 1)
        let used, holds
        if (kind === 'entity') {
          used = 3
          holds = (c) => this.select(a, c).length > 0
        } else if (kind === 'score' && op === 'matches') {
          used = 6
          holds = (c) => {
            this.objective(aObjective)
            const s = this.score(this.one(a, c), aObjective)
            return s !== undefined && range(b)(s.value)
          }
        } else if (kind === 'score') {
          used = 7
          const compare = {
            '=': (p, q) => p === q, '<': (p, q) => p < q, '<=': (p, q) => p <= q, '>': (p, q) => p > q,
            '>=': (p, q) => p >= q,
          }[op]
          if (!compare) throw new Unmodelled(`the model knows no comparison ${op}`)
          holds = (c) => {
            this.objective(aObjective)
            this.objective(bObjective)
            const x = this.score(this.one(a, c), aObjective), y = this.score(this.one(b, c), bObjective)
            return x !== undefined && y !== undefined && compare(x.value, y.value)
          }
        } else throw new Unmodelled(`the model knows no execute ${sub} ${kind}`)
        each((c) => holds(c) === (sub === 'if') ? [c] : [])
        i += used
      } else if (sub === 'store') {
        const [what, kind, target, objective] = words.slice(i + 1)
        if (what !== 'result' || kind !== 'score')
          throw new Unmodelled(`the model knows no execute store ${what} ${kind}`)
        // The objective is resolved here, for the whole command; the targets for each context.
        if (!this.objectives.has(objective))
          return { ok: false, value: 0, said: `Unknown scoreboard objective '${objective}'` }
        each((c) => {
          const holders = this.holders(target, c, objective)
          if (holders.length === 0) throw new CommandFailed('No entity was found')
          return [{ ...c, stores: [...c.stores, { holders, objective }] }]
        })
        i += 5
      } else if (sub === 'run') {
        const line = words.slice(i + 1).join(' ')
        if (!this.rules.queuesFunctions && line.startsWith('function ') && contexts.some((c) => c.stores.length))
          throw new Unmodelled(`the model knows no result of a function in ${this.release}: ${words.join(' ')}`)
        let ok = false, value = 0, said
        for (const c of contexts) {
          const r = this.attempt(() => this.run(line.split(' '), line, c))
          // A failed command stores 0, into each holder its stores named.
          for (const { holders, objective } of c.stores) {
            if (!this.objectives.has(objective)) continue
            for (const holder of holders) this.scoreOrNew(holder, objective).value = r.ok ? int(r.value) : 0
          }
          ok ||= r.ok
          value += r.value
          said = r.said
        }
        if (contexts.length === 0 && failed) return { ok: false, value: 0, said: failed.message }
        return { ok, value, said }
      } else throw new Unmodelled(`the model knows no execute ${sub}`)
    }
    throw new Unmodelled(`the model knows no execute without run: ${words.join(' ')}`)
  }
  one(text, ctx) {
    const h = text.startsWith('@') ? this.select(text, ctx).map((e) => e.holder) : [text]
    if (h.length !== 1) throw new CommandFailed(`Only one entity is allowed: ${text}`)
    return h[0]
  }
}
