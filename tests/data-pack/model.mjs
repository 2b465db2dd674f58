// A model of the game's server running the data pack, tick by tick: exactly the commands that the
// pack's functions use, with the rules of the game's code in three releases that differ where the
// pack can tell: 1.14.4 (the oldest the pack is for), 1.20.4 (the last of the old folder names,
// with overlays) and 26.1 (the newest command tree that minecraft-data holds). A command the model
// does not know stops it, so a new command in the pack must be modelled before the scenarios pass.
//
// Each rule, with the class of the game's code it follows (names as decompiled):
// - A tick: ServerFunctionManager (CommandFunctionManager in 1.14.4) runs #minecraft:tick, and
//   #minecraft:load once after a reload: after #minecraft:tick in 1.14.4, before it from 1.19.3.
//   Then ServerLevel advances the game time and runs what `schedule` queued for it
//   (TimerQueue), then ticks the entities. A new world starts at game time 0.
// - `time query gametime` gives the game time modulo 2147483647 (TimeCommand).
// - Scores are Java ints and wrap; `/=` and `%=` floor and fail on 0 (OperationArgument).
// - execute runs each subcommand for every context before the next one, and the command last,
//   for every context that is left (ExecuteCommand, with brigadier's forks). A context whose
//   condition fails on a missing objective is dropped, as a fork's error is.
// - `execute store result score` resolves its targets and objective when it is reached, before
//   its command runs; a missing objective fails the whole command, or after an `as` or `at` each
//   context, and a target that fails drops only its context. A failed command stores 0.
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
//   below, every entry needs `formats` too, with the same range; an entry with `formats` alone is
//   read up to 81, and one with neither is skipped.
// - An entity type tag's entry {"id", "required": false} of a type the release lacks is left
//   out (TagEntry, from 1.16.2); 1.14.4 reads strings alone.
// - Riders: tp of a player takes it off its vehicle in every release; tp of another entity moves
//   it alone in 1.14.4, its riders following at their tick, and its riders with it from 1.20.4;
//   26.1 also takes it off its own vehicle (TeleportCommand, Entity.teleportTo). tp sets the
//   vertical speed to 0 and keeps the fall distance. Before 26.1, a boat or saddled horse that a
//   player steers keeps the client's position after a teleport, unless the teleport moved it
//   over 10 blocks on a dedicated server (ServerGamePacketListenerImpl.handleMoveVehicle).
// - Falls: the schedule runs before the entities move. A living entity moves, then its speed
//   becomes (v - 0.08) x 0.98, or with slow falling (v - 0.01) x 0.98 and its fall distance reset
//   (LivingEntity.travel; aiStep in 26.1); items, TNT, orbs, minecarts off rails and boats take
//   their gravity, move and take their drag (their classes). The fall distance is every descent
//   since the last landing, less the landing tick's own (Entity.checkFallDamage).
// - Damage: ceil(f - 3) in 1.14.4 and 1.20.4, floor(f + 1e-6 - 3) in 26.1 (LivingEntity
//   calculateFallDamage, safe_fall_distance); horses and llamas ceil(f / 2 - 3), in 26.1 from
//   their attributes floor((f - 6) / 2) (AbstractHorse); none for cats, ocelots, parrots,
//   chickens, golems, shulkers and what fall_damage_immune holds, nor for players in creative or
//   spectator mode (Player). A hurt within 10 ticks of the last counts only what exceeds it
//   (LivingEntity.hurt). Health: 20, a cow and a pig 10, a sheep 8, a wolf 8 and tamed 20, 40 in
//   26.1 (Wolf); a scenario gives a horse's. At no health an entity dies; a player comes back.
// - What vehicles pass on: a horse its damage (1.14.4, 1.20.4) or its fall (26.1) to its riders;
//   a boat that falls more than 3 onto land breaks and passes the fall (Boat.checkFallDamage,
//   1.14.4, 1.20.4), in 26.1 it passes it; a minecart back on its rail is reset, one off rails
//   passes it, a TNT minecart explodes at 3 or more (MinecartTNT); other entities pass it
//   (Entity.causeFallDamage).
// - Leads break beyond 10 blocks between the boxes' centres, 12 in 26.1 (Mob.tickLeash, Leashable).
// - What never falls: end crystals, area effect clouds, markers, displays and interaction
//   entities stay where they are put; a shulker moved off its block teleports (Shulker).
// - Blocks: the ground is solid below y 64, and a scenario places others. An entity lands on the
//   highest solid block below it that it is not inside; a living entity whose eyes are in one
//   takes 1 a tick (LivingEntity.baseTick). `execute if block` tells air from solid.
// - Game modes: `gamemode=` matches players alone, negated or not (EntitySelectorOptions).
// - The command quota (maxCommandChainLength; max_command_sequence_length in 26.1): 1.14.4
//   counts each line and function that a function runs (CommandFunctionManager), later releases
//   each command, each execute stage for each context, and each function call (ExecutionContext).
//   A function run by a tag, the schedule or a typed command has its own; out of it, it stops.
// - `effect give` (of slow falling, to living entities), `execute if data entity @s Leash` (before
//   1.21) and `leash` (after), and `@p` (the nearest player) as the game has them.
// - Item frames, paintings and leash knots check every 100 ticks that the block they hang on is
//   still there, beside them as where they were put, and break and drop as items if not
//   (HangingEntity.survives).
// These rules come from a reading of the game's decompiled code of 1.14.4, 1.20.4 and 26.1; the
// game releases' pack formats come from cmake/game-releases, their entity types from
// minecraft-data. What it leaves out: horizontal movement, knockback, water, lava and blocks that
// are not full (every block is air or solid), what mobs do by themselves, explosions' damage,
// chunks (all of the world is loaded), dimensions, command feedback but for the messages
// scenarios read, and what `function` returns in 1.20.4 and 26.1. A rider sits at its
// vehicle's place. It takes the fall damage rule of 26.1 for 1.20.5 and later, and 1.20.4's for
// 1.19.3 to 1.20.4, as their classes were read for 1.20.4 and 26.1 alone.
import { readdirSync, readFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { join, relative } from 'node:path'
import { gameReleases, older } from './game-releases.mjs'

// A command that fails in the game, with the game's message; the function goes on. Not an Error:
// commands fail often, and a stack trace each time is what the scenarios would spend most on.
export class CommandFailed { constructor(message) { this.message = message } }
// What the model cannot run: a command, selector or argument it does not model. It stops the run.
export class Unmodelled extends Error {}
// The function that runs has spent its command quota: it stops, and what called it too.
class OutOfCommands {}

// The pack format of a release: that of the last row of cmake/game-releases at or before it.
const formatOf = (release) => gameReleases.filter((row) => older(row.release, release) <= 0).at(-1).format
const old = { function: 'functions', functionTag: 'tags/functions', entityTag: 'tags/entity_types' }
const newer = { function: 'function', functionTag: 'tags/function', entityTag: 'tags/entity_type' }
// The releases the model runs, each with its pack format, folder names and rules.
export const releases = {
  '1.14.4': { format: formatOf('1.14.4'), folders: old, overlays: null, loadAfterTick: true, queuesFunctions: true,
    unknownType: 'empty tag', missingTagParses: false, quota: 'lines', tp: 'alone', clientSteers: true,
    fallDamage: 'ceil', horseFall: 'damage', boatBreaks: true, leash: 10, leashKey: 'Leash', tamedWolf: 20,
    tagEntryObjects: false },
  '1.20.4': { format: formatOf('1.20.4'), folders: old, overlays: 'formats', loadAfterTick: false,
    queuesFunctions: false, unknownType: 'no tag', missingTagParses: true, quota: 'stages', tp: 'with riders',
    clientSteers: true, fallDamage: 'ceil', horseFall: 'damage', boatBreaks: true, leash: 10, leashKey: 'Leash',
    tamedWolf: 20, tagEntryObjects: true },
  '26.1': { format: formatOf('26.1'), folders: newer, overlays: 'min and max', loadAfterTick: false,
    queuesFunctions: false, unknownType: 'no tag', missingTagParses: true, quota: 'stages', tp: 'off its vehicle',
    clientSteers: false, fallDamage: 'floor', horseFall: 'fall', boatBreaks: false, leash: 12, leashKey: 'leash',
    tamedWolf: 40, tagEntryObjects: true },
}
// The entities of each release, from minecraft-data's lists, by their ids: size and metadata.
const require = createRequire(import.meta.url)
const dataPaths = require('minecraft-data/minecraft-data/data/dataPaths.json').pc
export const entitiesOf = (release) => new Map(require(
  `minecraft-data/minecraft-data/data/${dataPaths[release].entities}/entities.json`)
  .map((e) => [`minecraft:${e.name}`, e]))
export const entityTypes = (release) => new Set(entitiesOf(release).keys())
// The hanging entities, each with the item it drops when it breaks.
const hanging = { 'minecraft:item_frame': 'minecraft:item_frame',
  'minecraft:glow_item_frame': 'minecraft:glow_item_frame', 'minecraft:painting': 'minecraft:painting',
  'minecraft:leash_knot': 'minecraft:lead' }
// The living entity types (those with health), from minecraft-data's newest list; 1.14.4's
// zombie_pigman was renamed.
const livingTypes = new Set([...entitiesOf('26.1')].filter(([, e]) => e.metadataKeys.includes('health'))
  .map(([id]) => id).concat('minecraft:zombie_pigman'))
// How the others fall: each tick the gravity, the move, then the drag (ItemEntity, PrimedTnt,
// ExperienceOrb, FallingBlockEntity, AbstractMinecart off rails, Boat in the air).
const minecarts = ['minecart', 'chest_minecart', 'furnace_minecart', 'hopper_minecart', 'tnt_minecart',
  'spawner_minecart', 'command_block_minecart']
const isBoat = (type) => /_boat$|_raft$|^minecraft:boat$/.test(type)
const isMinecart = (type) => minecarts.includes(type.replace('minecraft:', ''))
const bodyOf = (type) => isMinecart(type) ? [0.04, 0.95] : isBoat(type) ? [0.04, 1]
  : { 'minecraft:item': [0.04, 0.98], 'minecraft:tnt': [0.04, 0.98], 'minecraft:experience_orb': [0.03, 0.98],
    'minecraft:falling_block': [0.04, 0.98] }[type]
// What never falls, and stays where it is put: end crystals, area effect clouds, markers, displays,
// interaction entities and hanging entities have no gravity; a shulker holds to its block.
const fixedTypes = new Set(['end_crystal', 'area_effect_cloud', 'marker', 'block_display', 'item_display',
  'text_display', 'interaction', 'shulker'].map((t) => `minecraft:${t}`).concat(Object.keys(hanging)))
// Horses, donkeys, mules, llamas and camels (AbstractHorse) have a fall rule of their own.
const horses = new Set(['horse', 'donkey', 'mule', 'skeleton_horse', 'zombie_horse', 'llama', 'trader_llama',
  'camel'].map((t) => `minecraft:${t}`))
// Types that take no fall damage: their classes' own causeFallDamage, and the fall_damage_immune tag.
const fallImmune = new Set(['cat', 'ocelot', 'parrot', 'chicken', 'iron_golem', 'snow_golem', 'shulker', 'bat', 'bee',
  'blaze', 'ghast', 'phantom', 'magma_cube', 'wither', 'ender_dragon', 'allay'].map((t) => `minecraft:${t}`))
// Health by type where it is not 20; a tamed wolf has 20, and 40 from 1.20.5 (Wolf).
const maxHealth = { 'minecraft:cow': 10, 'minecraft:sheep': 8, 'minecraft:pig': 10, 'minecraft:wolf': 8,
  'minecraft:chicken': 4, 'minecraft:horse': 15, 'minecraft:llama': 15 }
// A fall's damage (LivingEntity): ceil(f - 3) in 1.14.4 and 1.20.4; from 1.20.5, floor(f + 1e-6 - 3),
// safe_fall_distance 3 and fall_damage_multiplier 1. A horse's: ceil(f / 2 - 3) before; from 1.20.5
// its attributes give floor((f + 1e-6 - 6) / 2).
const fallDamage = (rule, fall, horse) => rule === 'ceil'
  ? Math.max(0, Math.ceil(horse ? fall * 0.5 - 3 : fall - 3))
  : Math.max(0, Math.floor((fall + 1e-6 - (horse ? 6 : 3)) * (horse ? 0.5 : 1)))

const spawn = { x: 0, y: 64, z: 0 }
const intMax = 2147483647
const int = (n) => n | 0
const floorDiv = (a, b) => Math.floor(a / b)
const floorMod = (a, b) => a - b * Math.floor(a / b)
const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z)
const same = (a, b) => distance(a, b) < 1e-6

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
  if (entry.min_format !== undefined && entry.max_format !== undefined)
    return { range: [whole(entry.min_format), whole(entry.max_format)] }
  // From 1.21.9, an entry with formats alone is read for the formats up to 81; one with none is skipped.
  if (entry.formats === undefined) return { skipped: true }
  if (span(entry.formats)[1] > 81)
    return { refused: `overlay ${entry.directory} has formats above 81 without min_format and max_format` }
  return { range: span(entry.formats), formatsAlone: true }
}
// The overlay folders that `release` lays over the pack, or why it refuses the pack.
function overlaysOf(meta, release) {
  const entries = meta?.overlays?.entries ?? []
  if (!releases[release].overlays || entries.length === 0) return { folders: [] }
  const read = entries.map((e) => overlayEntry(e, release))
  const refused = read.find((r) => r.refused)
  if (refused) return { refused: refused.refused }
  // From 1.21.9, once an entry reaches format 81, every entry gives formats too, the same range.
  const ranged = read.map((r, i) => [r, entries[i]]).filter(([r]) => r.range && !r.formatsAlone)
  if (releases[release].overlays === 'min and max' && ranged.some(([r]) => r.range[0] <= 81)) {
    const bad = ranged.find(([r, e]) => e.formats === undefined || String(span(e.formats)) !== String(r.range))
    if (bad) return { refused: `overlay ${bad[1].directory}: formats must give min_format to max_format` }
  }
  const format = releases[release].format
  const covers = (i) => read[i].range && read[i].range[0] <= format && format <= read[i].range[1]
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
  // `server`: a dedicated server, whose players' clients steer their vehicles; else single player.
  // `commandLimit`: the game rule maxCommandChainLength (max_command_sequence_length in 26.1).
  constructor(pack, release, { gametime = 0, server = true, commandLimit = 65536 } = {}) {
    this.pack = pack
    this.release = release
    this.rules = releases[release]
    this.types = entityTypes(release)
    this.heights = new Map([...entitiesOf(release)].map(([id, e]) => [id, e.height]))
    this.server = server
    this.commandLimit = commandLimit
    this.solid = new Set() // "x,y,z" of the solid blocks a scenario places; the ground is solid below y 64
    this.chain = null // what is left of the command quota of the function that runs now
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
      // An entry {"id", "required": false} of a type the release lacks is left out (TagEntry); 1.14.4
      // reads strings only.
      const entries = JSON.parse(text).values.map((v) => typeof v === 'string' ? { id: v, required: true }
        : this.rules.tagEntryObjects ? { required: true, ...v } : { id: null, required: true })
      const unknown = entries.filter((v) => v.required && !this.types.has(v.id))
      const values = entries.filter((v) => this.types.has(v.id)).map((v) => v.id)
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

  addPlayer(name, pos, { op = false, gamemode = 'survival' } = {}) {
    const player = this.body({ holder: name, type: 'minecraft:player', pos: { ...pos }, player: true, op,
      gamemode, messages: [] })
    this.entities.push(player)
    return player
  }
  // `tamed`, `health`, `saddled` (a horse a player steers), `rail` (a minecart on a rail where it
  // stands), `tags` (scoreboard tags), `item` (what a frame holds), `on` (where the block that a
  // hanging entity hangs on lies from it: below, unless given).
  addEntity(type, pos, { item, tamed = false, health, saddled = false, rail = false, tags = [],
    on = { x: 0, y: -1, z: 0 } } = {}) {
    if (!this.types.has(type)) throw new Unmodelled(`${this.release} has no entity type ${type}`)
    if (!livingTypes.has(type) && !bodyOf(type) && !fixedTypes.has(type))
      throw new Unmodelled(`the model knows no physics of ${type}`)
    const entity = this.body({ holder: `entity-${this.nextId++}`, type, pos: { ...pos }, player: false, tamed,
      saddled, tags: new Set(tags), placedAt: { ...pos }, railAt: rail ? { ...pos } : null })
    const tamedWolf = type === 'minecraft:wolf' && tamed
    entity.health = health ?? (tamedWolf ? this.rules.tamedWolf : maxHealth[type] ?? 20)
    if (hanging[type]) Object.assign(entity, { hangsOn: on, check: 0, item })
    this.entities.push(entity)
    return entity
  }
  body(e) {
    return Object.assign(e, { online: true, vy: 0, fall: 0, health: 20, hurtTime: 0, lastHurt: 0, vehicle: null,
      passengers: [], leashedTo: null, effects: new Map(), tags: e.tags ?? new Set(), moved: null })
  }
  present() { return this.entities.filter((e) => e.online) }
  // The damage that `e` took, and whether it died.
  damageTo(e) {
    return this.events.filter((x) => x.kind === 'damage' && x.by === e.holder).reduce((n, x) => n + x.amount, 0)
  }
  died(e) { return this.events.some((x) => x.kind === 'death' && x.by === e.holder) }
  living(e) { return livingTypes.has(e.type) }
  // `rider` gets on `vehicle`, whose position it takes.
  mount(rider, vehicle) {
    rider.vehicle = vehicle
    vehicle.passengers.push(rider)
    rider.pos = { ...vehicle.pos }
  }
  dismount(rider) {
    if (!rider.vehicle) return
    rider.vehicle.passengers = rider.vehicle.passengers.filter((p) => p !== rider)
    rider.vehicle = null
  }
  leash(mob, holder) { mob.leashedTo = holder }
  place(x, y, z) { this.solid.add(`${x},${y},${z}`) }
  solidAt(pos) { return pos.y < 64 || this.solid.has(`${Math.floor(pos.x)},${Math.floor(pos.y)},${Math.floor(pos.z)}`) }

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
    this.tickEntities()
    return this.counts
  }

  // The entities' tick, after the schedule (ServerLevel): each that rides nothing in turn, then
  // its riders take its place (Entity.positionRider). A living entity's eyes in a solid block
  // hurt it by 1 (LivingEntity.baseTick).
  tickEntities() {
    for (const e of this.present()) {
      if (e.hurtTime > 0) e.hurtTime--
      for (const [effect, left] of e.effects) left > 1 ? e.effects.set(effect, left - 1) : e.effects.delete(effect)
      if (this.living(e) && this.solidAt({ ...e.pos, y: e.pos.y + this.eyeHeight(e) })) this.hurt(e, 1, 'in_wall')
      if (!e.online || e.vehicle) continue
      this.steer(e)
      this.fallStep(e)
    }
    const follow = (e) => e.passengers.forEach((p) => { p.pos = { ...e.pos }; follow(p) })
    this.present().filter((e) => !e.vehicle).forEach(follow)
    // A lead breaks beyond 10 blocks, 12 in 26.1, between the two boxes' centres (Mob, Leashable).
    for (const e of this.present().filter((e) => e.leashedTo)) {
      const h = e.leashedTo
      const centre = (x) => ({ ...x.pos, y: x.pos.y + (this.heights.get(x.type) ?? 1) / 2 })
      if (h.online && distance(centre(e), centre(h)) <= this.rules.leash) continue
      e.leashedTo = null
      this.events.push({ tick: this.gametime, kind: 'drop', by: e.holder, item: 'minecraft:lead' })
    }
    // A shulker moved off the block it holds to teleports away (Shulker).
    for (const e of this.present().filter((e) => e.type === 'minecraft:shulker' && !same(e.pos, e.placedAt))) {
      this.events.push({ tick: this.gametime, kind: 'teleport', by: e.holder })
      e.placedAt = { ...e.pos }
    }
    for (const e of this.present().filter((e) => e.hangsOn)) {
      if (e.check++ !== 100) continue
      e.check = 0
      const { x, y, z } = e.hangsOn
      if (this.solidAt({ x: e.pos.x + x, y: e.pos.y + y, z: e.pos.z + z })) continue
      e.online = false
      for (const item of [hanging[e.type], e.item].filter(Boolean))
        this.events.push({ tick: this.gametime, kind: 'drop', by: e.holder, item })
    }
  }

  eyeHeight(e) { return (this.heights.get(e.type) ?? 1) * 0.85 }
  // A vehicle that a player steers (a boat, a saddled horse), before 26.1: the rider's client
  // ignores a teleport, and the server takes the client's next position unless it is over 10
  // blocks from where the teleport put it (ServerGamePacketListenerImpl.handleMoveVehicle); in
  // single player the client's position holds.
  steer(e) {
    const from = e.moved
    e.moved = null
    const steered = e.passengers[0]?.player && (isBoat(e.type) || (horses.has(e.type) && e.saddled))
    if (!from || !steered || !this.rules.clientSteers) return
    if (!this.server || distance(from, e.pos) <= 10) e.pos = from
  }
  // A tick of falling: a living entity moves, then its speed becomes (v - 0.08) x 0.98, or with
  // slow falling (v - 0.01) x 0.98 with its fall distance reset (LivingEntity.travel; aiStep in
  // 26.1); the others take their gravity, move and take their drag. A minecart on its rail stays.
  fallStep(e) {
    if (fixedTypes.has(e.type) || (e.player && e.gamemode === 'spectator')) return
    if (e.railAt && same(e.pos, e.railAt)) return
    if (this.living(e)) {
      let gravity = 0.08
      if (e.vy <= 0 && e.effects.has('minecraft:slow_falling')) { gravity = 0.01; e.fall = 0 }
      this.move(e, e.vy)
      e.vy = (e.vy - gravity) * 0.98
      return
    }
    const [gravity, drag] = bodyOf(e.type)
    e.vy -= gravity
    this.move(e, e.vy)
    e.vy *= drag
  }
  // Moves `e` by `dy`, onto the highest solid block below it, not one it is inside; the fall
  // distance is every descent since the last landing (Entity.checkFallDamage).
  move(e, dy) {
    let ground = Math.floor(e.pos.y) - 1
    while (!this.solidAt({ ...e.pos, y: ground })) ground--
    ground++
    const landed = dy <= 0 && e.pos.y + dy <= ground
    e.pos.y = landed ? ground : e.pos.y + dy
    if (!landed) { if (dy < 0) e.fall -= dy; return }
    e.vy = 0
    const fall = e.fall
    e.fall = 0
    if (fall > 0) this.land(e, fall)
  }
  // A landing after a fall (each class's causeFallDamage): a minecart back on its rail is reset, one
  // off rails passes the fall to its riders, and a TNT minecart explodes at 3 or more; a boat that
  // falls more than 3 onto land breaks and passes the fall (1.14.4, 1.20.4), in 26.1 it passes it;
  // a horse takes its own damage and passes that damage (1.14.4, 1.20.4) or its fall (26.1) to
  // its riders; another living entity passes its fall and takes its damage; the rest pass it.
  land(e, fall) {
    const rules = this.rules
    if (isMinecart(e.type)) {
      if (e.railAt && same(e.pos, e.railAt)) return
      if (e.type === 'minecraft:tnt_minecart' && fall >= 3) {
        this.events.push({ tick: this.gametime, kind: 'explosion', by: e.holder })
        this.dies(e)
      }
      return this.passFall(e, fall)
    }
    if (isBoat(e.type) && rules.boatBreaks) {
      if (fall <= 3) return
      this.passFall(e, fall)
      this.events.push({ tick: this.gametime, kind: 'drop', by: e.holder, item: 'minecraft:oak_planks' })
      return this.dies(e)
    }
    if (!this.living(e)) return this.passFall(e, fall)
    if (horses.has(e.type)) {
      const damage = fallDamage(rules.fallDamage, fall, true)
      if (rules.horseFall === 'fall') this.passFall(e, fall)
      else [...e.passengers].forEach((p) => this.hurt(p, damage, 'fall'))
      return this.hurt(e, damage, 'fall')
    }
    this.passFall(e, fall)
    if (!fallImmune.has(e.type)) this.hurt(e, fallDamage(rules.fallDamage, fall, false), 'fall')
  }
  passFall(e, fall) { [...e.passengers].forEach((p) => this.land(p, fall)) }
  // Damage (LivingEntity.hurt): none in creative or spectator mode; within 10 ticks of a hurt,
  // only what exceeds the last one; at no health, death.
  hurt(e, amount, cause) {
    if (amount <= 0 || !e.online || !this.living(e)) return
    if (e.player && ['creative', 'spectator'].includes(e.gamemode)) return
    let taken = amount
    if (e.hurtTime > 10) {
      if (amount <= e.lastHurt) return
      taken = amount - e.lastHurt
    } else e.hurtTime = 20
    e.lastHurt = amount
    e.health -= taken
    this.events.push({ tick: this.gametime, kind: 'damage', by: e.holder, amount: taken, cause })
    if (e.health <= 0) this.dies(e)
  }
  // Death, or a vehicle's end: its riders get off, and its lead drops. A player comes back at the spawn.
  dies(e) {
    this.events.push({ tick: this.gametime, kind: 'death', by: e.holder })
    ;[...e.passengers].forEach((p) => this.dismount(p))
    this.dismount(e)
    if (e.leashedTo) this.events.push({ tick: this.gametime, kind: 'drop', by: e.holder, item: 'minecraft:lead' })
    e.leashedTo = null
    if (!e.player) { e.online = false; return }
    Object.assign(e, { pos: { ...spawn }, health: 20, vy: 0, fall: 0 })
  }
  // tp (TeleportCommand): a player gets off its vehicle, and in 26.1 any entity does; 1.14.4 moves
  // the entity alone, its riders following at their tick, later releases its riders with it. The
  // vertical speed becomes 0; the fall distance stays.
  teleport(e, pos) {
    if (e.player || this.rules.tp === 'off its vehicle') this.dismount(e)
    e.moved ??= { ...e.pos }
    e.pos = { ...pos }
    e.vy = 0
    const carry = (v) => v.passengers.forEach((p) => { p.pos = { ...v.pos }; carry(p) })
    if (this.rules.tp !== 'alone') carry(e)
  }
  // The command quota (maxCommandChainLength, max_command_sequence_length in 26.1): 1.14.4 counts
  // each line and function a function runs (CommandFunctionManager); from 1.20.3 each command,
  // each execute stage for each entity, and each function call (ExecutionContext).
  spend() {
    if (this.chain && --this.chain.left < 0) throw new OutOfCommands()
  }

  serverContext() { return { entity: null, pos: { ...spawn }, source: 'Server', level: 4 } }
  runTag(id) {
    for (const name of this.functionTags.get(id) ?? [])
      if (this.functions.has(name)) this.call(name, this.serverContext())
  }
  // A function run from outside any function: by a tag, the schedule, or a typed command.
  call(id, ctx) {
    return this.quota(() => this.runFunction(id, ctx))
  }
  // Runs what a tag, the schedule or a typed command starts, with a quota of its own; out of it, it stops.
  quota(what) {
    const [queued, chain] = [this.queued, this.chain]
    this.queued = null
    this.chain = { left: this.commandLimit }
    try { return what() } catch (e) {
      if (!(e instanceof OutOfCommands)) throw e
      this.events.push({ tick: this.gametime, kind: 'out of commands' })
      return { ok: false, value: 0 }
    } finally { [this.queued, this.chain] = [queued, chain] }
  }
  runFunction(id, ctx) {
    this.spend()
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
    return this.tell(player, this.command(line, ctx))
  }
  // A text component: a string, a list, {"text"} or {"score"} of one holder.
  text(c, ctx) {
    if (typeof c === 'string') return c
    if (Array.isArray(c)) return c.map((part) => this.text(part, ctx)).join('')
    if (typeof c?.text === 'string' && Object.keys(c).length === 1) return c.text
    if (c?.score && Object.keys(c).length === 1) {
      const holder = c.score.name === '@s' ? ctx.entity?.holder : c.score.name
      return String(this.score(holder, c.score.objective)?.value ?? '')
    }
    throw new Unmodelled(`the model knows no text component ${JSON.stringify(c)}`)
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
    // @p: the nearest player, one (EntitySelectorParser), once its options have sorted the rest out.
    const nearest = (list) => list.sort((a, b) => distance(a.pos, ctx.pos) - distance(b.pos, ctx.pos)).slice(0, 1)
    let bounded = false
    for (const [key, value] of options(m[2] ?? '')) {
      if (key === 'type') {
        const negate = value.startsWith('!')
        const id = value.replace(/^!/, '').replace(/^([a-z_]+)$/, 'minecraft:$1')
        if (!id.startsWith('#') && !this.types.has(id)) throw new Unmodelled(`${this.release} has no entity type ${id}`)
        // A function that names a missing tag loads only where a missing tag parses: it holds none.
        const tag = id.startsWith('#') ? this.entityTags.get(id.slice(1)) ?? [] : [id]
        found = found.filter((e) => tag.includes(e.type) !== negate)
      } else if (key === 'tag') {
        const negate = value.startsWith('!')
        found = found.filter((e) => e.tags.has(value.replace(/^!/, '')) !== negate)
      } else if (key === 'gamemode') {
        // Only players have a game mode, so no other entity matches, negated or not (EntitySelectorOptions).
        const negate = value.startsWith('!')
        found = found.filter((e) => e.player && (e.gamemode === value.replace(/^!/, '')) !== negate)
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
    if (m[1] === 'a' || m[1] === 'p') this.counts.playerScans++
    if (m[1] === 'e' && !bounded) this.counts.entityScans++
    return m[1] === 'p' ? nearest(found) : found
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
    this.spend()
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
        // A function typed, or run by a typed command, starts a quota of its own.
        return this.chain ? this.runFunction(args[0], ctx) : this.call(args[0], ctx)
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
        // tp ~ ~N ~, or tp @s: the entity to its own place.
        const m = rest(1).match(/^~ ~(-?\d*) ~$/)
        if (!m && rest(1) !== '@s') throw new Unmodelled(`the model knows no tp ${rest(1)}`)
        if (!ctx.entity?.online) throw new CommandFailed('No entity was found')
        this.teleport(ctx.entity, m ? { x: ctx.pos.x, y: ctx.pos.y + Number(m[1] || 0), z: ctx.pos.z } : ctx.entity.pos)
        return { ok: true, value: 1 }
      }
      case 'effect': {
        const [verb, target, effect, seconds, amplifier, hide] = args
        if (verb !== 'give' || args.length !== 6 || amplifier !== '0' || hide !== 'true')
          throw new Unmodelled(`the model knows no effect ${rest(1)}`)
        const to = this.select(target, ctx).filter((e) => this.living(e))
        if (to.length === 0) throw new CommandFailed('Unable to apply this effect')
        for (const e of to) e.effects.set(effect, Math.max(e.effects.get(effect) ?? 0, Number(seconds) * 20))
        return { ok: true, value: to.length }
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
        const text = this.text(JSON.parse(rest(2)), ctx)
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
        const [, how = 'add', by = '1'] = args
        if (![1, 3].includes(args.length) || !['add', 'set'].includes(how) || !/^-?\d+$/.test(by))
          throw new Unmodelled(`the model knows no trigger ${rest(1)}`)
        const objective = this.objective(args[0])
        if (objective.criterion !== 'trigger')
          throw new CommandFailed("You can only trigger objectives that are 'trigger' type")
        if (!ctx.entity?.player) throw new CommandFailed('A player is required to run this command here')
        const s = objective.scores.get(ctx.entity.holder)
        if (!s || s.locked) throw new CommandFailed('You cannot trigger this objective yet')
        s.locked = true
        s.value = how === 'set' ? int(Number(by)) : int(s.value + Number(by))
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
    let forked = false
    const stages = this.rules.quota === 'stages'
    // A subcommand that fails for one context drops that context, as the game's forks do.
    const each = (step) => {
      contexts = contexts.flatMap((c) => {
        if (stages) this.spend()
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
        forked = true
        i += 2
      } else if (sub === 'if' || sub === 'unless') {
        const [kind, a, aObjective, op, b, bObjective] = words.slice(i + 1)
        let used, holds
        if (kind === 'block') {
          // The model's world has solid blocks and air.
          const [x, y, z, block] = [a, aObjective, op, b]
          if (block !== 'minecraft:air' || x !== '~' || z !== '~' || !/^~(-?\d+)?$/.test(y))
            throw new Unmodelled(`the model knows no execute ${sub} block ${x} ${y} ${z} ${block}`)
          used = 6
          holds = (c) => !this.solidAt({ ...c.pos, y: c.pos.y + Number(y.slice(1) || 0) })
        } else if (kind === 'data') {
          // Only whether an entity is on a lead: Leash before 1.21, leash from 1.21 (Mob, Leashable).
          const [target, key] = [aObjective, op]
          if (a !== 'entity' || target !== '@s' || !['Leash', 'leash'].includes(key))
            throw new Unmodelled(`the model knows no execute ${sub} data ${a} ${target} ${key}`)
          used = 5
          holds = (c) => key === this.rules.leashKey && Boolean(c.entity?.leashedTo)
        } else if (kind === 'entity') {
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
        // The objective is resolved here: for the whole command, or after an as or at, for each
        // context, which a missing one drops; the targets for each context.
        if (!this.objectives.has(objective) && !forked)
          return { ok: false, value: 0, said: `Unknown scoreboard objective '${objective}'` }
        each((c) => {
          this.objective(objective)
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
          if (stages) this.spend()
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
