// A model of the game's server running the data pack, tick by tick: exactly the commands that the
// pack's functions use, with the rules of 1.14.4's code (the oldest release the pack is for), and
// nothing else. A command the model does not know stops it, so a new command in the pack must be
// modelled before the scenarios pass. What it leaves out (physics, chunks, dimensions, command
// feedback) is listed in CONTRIBUTING.md under "The data pack".
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'

// A command that fails in the game, with the game's message; the function goes on.
export class CommandFailed extends Error {}
// What the model cannot run: a command, selector or argument it does not model. It stops the run.
export class Unmodelled extends Error {}

// The folders of one layout, as the data pack check names them.
export const layouts = {
  '1.14.4 to 1.20.6': { function: 'functions', functionTag: 'tags/functions', entityTag: 'tags/entity_types' },
  '1.21 and later': { function: 'function', functionTag: 'tags/function', entityTag: 'tags/entity_type' },
}

const spawn = { x: 0, y: 64, z: 0 }
const intMax = 2147483647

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

export class World {
  constructor(pack, layoutName) {
    this.pack = pack
    this.layout = layouts[layoutName]
    this.enabled = true
    // A world played for about 14 hours: game times, which scores hold, are far from 0.
    this.gametime = 1000000
    this.objectives = new Map() // name -> { criterion, scores: Map holder -> { value, locked } }
    this.scheduled = new Map() // function id -> { time, order }
    this.order = 0
    this.entities = [] // { holder, type, pos, player, op, online, messages }
    this.serverLog = []
    this.events = [] // { tick, kind, ... }: steps, sounds, particles
    this.counts = { commands: 0, entityScans: 0, playerScans: 0 }
    this.nextId = 1
    this.read()
  }

  // The pack's functions and tags, as /reload reads them; a disabled pack has none.
  read() {
    this.functions = new Map()
    this.functionTags = new Map()
    this.entityTags = new Map()
    if (!this.enabled) return
    const walk = (folder, visit, prefix = '') => {
      if (!existsSync(folder)) return
      for (const entry of readdirSync(folder, { withFileTypes: true })) {
        const path = prefix ? `${prefix}/${entry.name}` : entry.name
        if (entry.isDirectory()) walk(join(folder, entry.name), visit, path)
        else visit(path, join(folder, entry.name))
      }
    }
    const data = join(this.pack, 'data')
    for (const namespace of existsSync(data) ? readdirSync(data) : []) {
      const base = join(data, namespace)
      walk(join(base, this.layout.function), (path, file) => {
        if (!path.endsWith('.mcfunction')) return
        const lines = readFileSync(file, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))
        this.functions.set(`${namespace}:${path.slice(0, -'.mcfunction'.length)}`, lines)
      })
      const tags = (folder, into) => walk(join(base, folder), (path, file) => {
        if (!path.endsWith('.json')) return
        into.set(`${namespace}:${path.slice(0, -5)}`, JSON.parse(readFileSync(file, 'utf8')).values)
      })
      tags(this.layout.functionTag, this.functionTags)
      tags(this.layout.entityTag, this.entityTags)
    }
  }

  addPlayer(name, pos, { op = false } = {}) {
    const player = { holder: name, type: 'minecraft:player', pos: { ...pos }, player: true, op, online: true,
      messages: [] }
    this.entities.push(player)
    return player
  }
  addEntity(type, pos) {
    const entity = { holder: `entity-${this.nextId++}`, type, pos: { ...pos }, player: false, online: true }
    this.entities.push(entity)
    return entity
  }
  present() { return this.entities.filter((e) => e.online) }

  // What the server does when the world opens, and at /reload: read the pack, run #minecraft:load.
  reload() {
    this.read()
    this.runTag('minecraft:load')
  }
  // /datapack disable and enable, which reload.
  disable() { this.enabled = false; this.reload() }
  enable() { this.enabled = true; this.reload() }

  // One server tick: #minecraft:tick, then the game time advances and what is due runs, in order.
  tick() {
    this.counts = { commands: 0, entityScans: 0, playerScans: 0 }
    this.runTag('minecraft:tick')
    this.gametime++
    for (;;) {
      const due = [...this.scheduled].filter(([, s]) => s.time <= this.gametime)
        .sort((a, b) => a[1].time - b[1].time || a[1].order - b[1].order)
      if (due.length === 0) break
      const [id] = due[0]
      this.scheduled.delete(id)
      // A scheduled function whose file has gone is dropped without running.
      if (this.functions.has(id)) this.runFunction(id, this.serverContext())
    }
    return this.counts
  }

  serverContext() { return { entity: null, pos: { ...spawn }, source: 'Server', level: 4 } }
  runTag(id) {
    for (const name of this.functionTags.get(id) ?? []) this.runFunction(name, this.serverContext())
  }
  runFunction(id, ctx) {
    const lines = this.functions.get(id)
    if (!lines) return { ok: false, value: 0 }
    if (/^zelk:tarnivelle\/\d+$/.test(id)) this.record('step', ctx, { step: Number(id.split('/')[1]) })
    let value = 0
    for (const line of lines) value += this.command(line, ctx).value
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
    const done = this.command(line, ctx)
    return this.tell(player, done)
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
    if (m[1] === 's') found = ctx.entity ? [ctx.entity] : []
    else found = this.present().filter((e) => m[1] === 'e' || e.player)
    let bounded = false
    for (const [key, value] of options(m[2] ?? '')) {
      if (key === 'type') {
        const negate = value.startsWith('!')
        const id = value.replace(/^!/, '')
        // 1.14.4 fails to parse a selector that names an entity type tag it does not have.
        const tag = id.startsWith('#') ? this.entityTags.get(id.slice(1)) : [id]
        if (!tag) throw new CommandFailed(`Unknown entity type tag ${id}`)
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
  command(line, ctx, counted = true) {
    if (counted) this.counts.commands++
    try {
      return this.run(line.split(' '), line, ctx)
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
        return this.runFunction(args[0], ctx)
      }
      case 'schedule': {
        const [what, id, time] = args
        if (what !== 'function' || !/^\d+t$/.test(time) || args.length !== 3)
          throw new Unmodelled(`the model knows no schedule ${rest(1)}`)
        if (!this.functions.has(id)) throw new CommandFailed(`Unknown function ${id}`)
        // 1.14.4 reschedules: a function is in the queue once, at the time it was last given.
        this.scheduled.set(id, { time: this.gametime + Number(time.slice(0, -1)), order: this.order++ })
        return { ok: true, value: 1 }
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
        for (const player of to) this.message(player, text)
        return { ok: to.length > 0, value: to.length }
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
        s.value++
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
    switch (verb) {
      case 'set': case 'add': {
        this.objective(objective)
        let value = 0
        for (const holder of named(target)) {
          const s = this.scoreOrNew(holder, objective)
          s.value = verb === 'set' ? Number(values[0]) : s.value + Number(values[0])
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
        const s = this.score(named(target)[0], objective)
        this.objective(objective)
        if (!s) throw new CommandFailed(`Can't get value of ${objective} for ${target}; none is set`)
        return { ok: true, value: s.value }
      }
      case 'operation': {
        const [op, source, sourceObjective] = values
        this.objective(objective)
        this.objective(sourceObjective)
        const apply = {
          '=': (a, b) => b, '+=': (a, b) => a + b, '-=': (a, b) => a - b, '<': Math.min, '>': Math.max,
        }[op]
        if (!apply) throw new Unmodelled(`the model knows no operation ${op}`)
        const targets = named(target), sources = named(source)
        let value = 0
        // As 1.14.4 does, a holder without a score gets 0 first, on either side.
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

  // execute's subcommands, left to right; "as" and "at" run the rest once for each entity.
  execute(words, ctx, store = []) {
    const [sub, ...rest] = words
    const fork = (entities, change) => {
      let value = 0, ok = false
      for (const e of entities) {
        const r = this.execute(rest.slice(1), change(e), store)
        value += r.value
        ok ||= r.ok
      }
      return { ok, value }
    }
    switch (sub) {
      case 'as': return fork(this.select(rest[0], ctx), (e) => ({ ...ctx, entity: e }))
      case 'at': return fork(this.select(rest[0], ctx), (e) => ({ ...ctx, pos: { ...e.pos } }))
      case 'if': case 'unless': {
        const [kind, a, aObjective, op, b, bObjective] = rest
        let holds, used
        if (kind === 'entity') {
          holds = this.select(a, ctx).length > 0
          used = 2
        } else if (kind === 'score' && op === 'matches') {
          const s = this.score(this.one(a, ctx), aObjective)
          holds = s !== undefined && range(b)(s.value)
          used = 5
        } else if (kind === 'score') {
          const x = this.score(this.one(a, ctx), aObjective), y = this.score(this.one(b, ctx), bObjective)
          const compare = {
            '=': (p, q) => p === q, '<': (p, q) => p < q, '<=': (p, q) => p <= q, '>': (p, q) => p > q,
            '>=': (p, q) => p >= q,
          }[op]
          if (!compare) throw new Unmodelled(`the model knows no comparison ${op}`)
          holds = x !== undefined && y !== undefined && compare(x.value, y.value)
          used = 6
        } else throw new Unmodelled(`the model knows no execute ${sub} ${kind}`)
        if (holds !== (sub === 'if')) return { ok: false, value: 0 }
        return this.execute(rest.slice(used), ctx, store)
      }
      case 'store': {
        const [what, kind, target, objective] = rest
        if (what !== 'result' || kind !== 'score')
          throw new Unmodelled(`the model knows no execute store ${what} ${kind}`)
        return this.execute(rest.slice(4), ctx, [...store, { target, objective, ctx }])
      }
      case 'run': {
        const line = rest.join(' ')
        const r = this.command(line, ctx, false)
        // 1.14.4 stores a failed command's result as 0, into each holder the target names.
        for (const { target, objective, ctx: at } of store) {
          this.objective(objective)
          for (const holder of this.holders(target, at, objective))
            this.scoreOrNew(holder, objective).value = r.ok ? r.value : 0
        }
        return r
      }
      default: throw new Unmodelled(`the model knows no execute ${sub}`)
    }
  }
  one(text, ctx) {
    const h = text.startsWith('@') ? this.select(text, ctx).map((e) => e.holder) : [text]
    if (h.length !== 1) throw new CommandFailed(`Only one entity is allowed: ${text}`)
    return h[0]
  }
}
