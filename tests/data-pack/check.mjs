// Checks an unpacked data pack, and the blocks of the docs, with Spyglass's parser of the game's
// command language and the command trees of minecraft-data. Each problem is one line that names
// the release or the folder layout, and the file; the status is 1 if there is any.
// Usage: TARNIVELLE_VERSION=X.Y.Z node check.mjs PACK-FOLDER DOC.md...
import * as core from '@spyglassmc/core'
import { NodeJsExternals } from '@spyglassmc/core/lib/nodejs.js'
import * as je from '@spyglassmc/java-edition'
import * as nbt from '@spyglassmc/nbt'
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs'
import { createRequire } from 'node:module'
import { tmpdir } from 'node:os'
import { join, relative } from 'node:path'
import { pathToFileURL } from 'node:url'
import { gameReleases, older } from './game-releases.mjs'

const [pack, ...docs] = process.argv.slice(2)
// The game releases the pack covers, each with its pack format, and the minecraft-data version
// that checks it.
const formats = gameReleases.map(({ release, format }) => [release, format])
const dataOf = Object.fromEntries(gameReleases.map(({ release, data }) => [release, data]))
// Each folder layout, and the releases that read it, checked with the command trees of the oldest
// and the newest minecraft-data version of its rows.
const layouts = [
  { name: '1.14.4 to 1.20.6', folder: 'functions',
    folders: { function: 'functions', 'tag/function': 'tags/functions', 'tag/entity_type': 'tags/entity_types' } },
  { name: '1.21 and later', folder: 'function',
    folders: { function: 'function', 'tag/function': 'tags/function', 'tag/entity_type': 'tags/entity_type' } },
].map((layout) => {
  const data = gameReleases.filter((row) => row.folders === layout.folder).map((row) => row.data)
  return { ...layout, releases: [...new Set([data[0], data.at(-1)])] }
})

let problems = 0
const problem = (line) => { problems++; console.log(line) }

// minecraft-data's tree (children as a list, "redirects", "parser" with its "modifier") in the
// form that Spyglass reads, the game's own (children by name, "redirect", "parser", "properties").
const require = createRequire(import.meta.url)
function tree(node) {
  const converted = { type: node.type }
  if (node.children.length) converted.children = Object.fromEntries(node.children.map((c) => [c.name, tree(c)]))
  if (node.executable) converted.executable = true
  if (node.redirects.length) converted.redirect = node.redirects
  if (node.parser) converted.parser = node.parser.parser
  if (node.parser?.modifier) converted.properties = node.parser.modifier
  return converted
}

// A Spyglass project that knows only the commands of `release`, in an empty folder of its own.
const scratch = mkdtempSync(join(tmpdir(), 'data-pack-check-'))
async function parserOf(release) {
  const root = pathToFileURL(mkdtempSync(join(scratch, `${release}-`))).href + '/'
  const commands = tree(require(`minecraft-data/minecraft-data/data/${dataPaths[release].commands}/commands.json`).root)
  const quiet = { log() {}, info() {}, warn() {}, error: (...said) => console.error(release, ...said) }
  const service = new core.Service({ logger: quiet, project: {
    cacheRoot: root, projectRoots: [root], externals: NodeJsExternals,
    defaultConfig: core.ConfigService.merge(core.VanillaConfig, { env: { gameVersion: release, dependencies: [] } }),
    initializers: [(ctx) => { je.mcf.initialize(ctx, commands, release); nbt.initialize(ctx) }],
  } })
  await service.project.init()
  await service.project.ready()
  let opened = 0
  // The syntax errors of `text`, each as "line:column: message", and the resources it names.
  return async (text) => {
    const uri = `${root}data/check/function/${opened++}.mcfunction`
    await service.project.onDidOpen(uri, 'mcfunction', 1, text)
    const { doc, node } = await service.project.ensureClientManagedChecked(uri)
    const errors = core.FileNode.getErrors(node).filter((e) => e.severity === core.ErrorSeverity.Error)
      .map((e) => { const at = doc.positionAt(e.range.start); return `${at.line + 1}:${at.character + 1}: ${e.message}` })
    const names = []
    core.traversePreOrder(node, () => true, core.ResourceLocationNode.is, (n) => {
      const category = n.options.category && (n.isTag ? `tag/${n.options.category}` : n.options.category)
      names.push({ category, id: core.ResourceLocationNode.toString(n, 'full') })
    })
    core.traversePreOrder(node, () => true, core.SymbolNode.is, (n) => {
      if (n.options.category === 'objective') names.push({ category: 'objective', id: n.value })
    })
    service.project.onDidClose(uri)
    return { errors, names }
  }
}
const releases = [...new Set(layouts.flatMap((l) => l.releases))]
// The particle, sound and entity type ids of each release, from minecraft-data's lists.
const dataPaths = require('minecraft-data/minecraft-data/data/dataPaths.json').pc
const lists = { particle_type: 'particles', sound_event: 'sounds', entity_type: 'entities' }
const registries = {}
const registry = (release, category) => {
  const list = lists[category]
  registries[`${release} ${list}`] ??= new Set(require(`minecraft-data/minecraft-data/data/${dataPaths[release][list]}/${list}.json`)
    .map((e) => `minecraft:${e.name}`))
  return registries[`${release} ${list}`]
}
const lacks = (release, category, id) =>
  lists[category] && id.startsWith('minecraft:') && !registry(release, category).has(id)
const parsers = Object.fromEntries(await Promise.all(releases.map(async (r) => [r, await parserOf(r)])))

const filesUnder = (folder) => !existsSync(folder) ? [] : readdirSync(folder, { recursive: true, withFileTypes: true })
  .filter((e) => e.isFile()).map((e) => relative(pack, join(e.parentPath ?? e.path, e.name))).sort()
const allFiles = filesUnder(pack)
// The pack's JSON files, parsed; one that does not parse is a problem, and absent here.
const json = {}
for (const file of allFiles.filter((f) => f.endsWith('.json') || f.endsWith('.mcmeta'))) {
  try { json[file] = JSON.parse(readFileSync(join(pack, file), 'utf8')) } catch (e) { problem(`${file}: not JSON: ${e.message}`) }
}

for (const layout of layouts) {
  // The file of resource `id` ("namespace:path") of `category` in this layout.
  const fileOf = (category, id) => {
    const [namespace, path] = id.split(':')
    return `data/${namespace}/${layout.folders[category]}/${path}.${category === 'function' ? 'mcfunction' : 'json'}`
  }
  const names = (file, category, id) => {
    if (layout.folders[category] && !id.startsWith('minecraft:') && !allFiles.includes(fileOf(category, id)))
      problem(`${layout.name}: ${file}: names ${category} ${id}, and ${fileOf(category, id)} is not in the pack`)
  }
  const functions = allFiles.filter((f) => f.split('/')[2] === layout.folders.function && f.endsWith('.mcfunction'))
  const used = new Map()
  if (functions.length === 0) problem(`${layout.name}: no functions in data/*/${layout.folders.function}/`)
  for (const file of functions) {
    const text = readFileSync(join(pack, file), 'utf8')
    for (const release of layout.releases) {
      const parsed = await parsers[release](text)
      for (const error of parsed.errors) problem(`${release}: ${file}:${error}`)
      for (const { category, id } of parsed.names) {
        if (lacks(release, category, id))
          problem(`${release}: ${file}: names ${category} ${id}, which ${release} lacks`)
        if (category === 'objective' && !used.has(id)) used.set(id, file)
        if (release === layout.releases[0]) names(file, category, id)
      }
    }
  }
  for (const category of ['tag/function', 'tag/entity_type']) {
    for (const file of allFiles.filter((f) => f.split('/').slice(2, 4).join('/') === layout.folders[category])) {
      if (!(file in json)) continue
      const values = json[file].values
      if (!Array.isArray(values) || values.length === 0) problem(`${layout.name}: ${file}: names nothing`)
      for (const value of values ?? []) {
        const id = typeof value === 'string' ? value : value.id
        if (category === 'tag/function') names(file, id.startsWith('#') ? category : 'function', id.replace(/^#/, ''))
        if (category !== 'tag/entity_type') continue
        // An entry with "required": false is left out where its type is not, so one release must have it.
        const checked = value.required === false ? [] : layout.releases
        if (value.required === false && layout.releases.every((r) => lacks(r, 'entity_type', id)))
          problem(`${layout.name}: ${file}: names entity_type ${id}, which no release of ${layout.releases} has`)
        for (const release of checked) {
          if (lacks(release, 'entity_type', id))
            problem(`${release}: ${file}: names entity_type ${id}, which ${release} lacks`)
        }
      }
    }
  }
  // The functions that the tag minecraft:load names must add every objective that a function uses.
  const loaded = json[fileOf('tag/function', 'minecraft:load')]?.values ?? []
  const added = loaded.map((id) => join(pack, fileOf('function', id))).filter(existsSync)
    .flatMap((f) => [...readFileSync(f, 'utf8').matchAll(/^scoreboard objectives add (\S+) /gm)].map((m) => m[1]))
  for (const [objective, file] of [...used].filter(([o]) => !added.includes(o))) {
    problem(`${layout.name}: ${fileOf('tag/function', 'minecraft:load')}: no function it names adds ${objective},` +
      ` which ${file} uses`)
  }
}

// pack.mcmeta covers every release of cmake/game-releases:
// before 1.20.2 a release reads pack_format alone, and loads any; to 1.21.8, supported_formats, a
// range it ignores unless it holds pack_format; from 1.21.9, min_format and max_format, and it
// refuses a pack_format below 15.
const meta = json['pack.mcmeta']?.pack
const whole = (v) => Array.isArray(v) ? v[0] : v
// A format range as [low, high] from a number, a pair or {min_inclusive, max_inclusive}.
const span = (v) => v === undefined ? undefined : Array.isArray(v) ? v.map(whole)
  : typeof v === 'object' ? [v.min_inclusive, v.max_inclusive] : [v, v]
const covered = meta ? formats : []
for (const [release, format] of covered) {
  const supported = span(meta.supported_formats)
  const inRange = (r) => r && r[0] <= format && format <= r[1]
  const covers = older(release, '1.20.2') < 0 ? Number.isInteger(meta.pack_format)
    : older(release, '1.21.9') < 0 ? meta.pack_format === format ||
      (inRange(supported) && supported[0] <= meta.pack_format && meta.pack_format <= supported[1])
    : inRange([whole(meta.min_format), whole(meta.max_format)]) && !(meta.pack_format < 15)
  if (!covers) problem(`pack.mcmeta: leaves out ${release}, of format ${format}`)
}
// The game's pack list shows the description: it names the release installed.
const version = process.env.TARNIVELLE_VERSION
if (meta && !String(meta.description).includes(`tarnivelle-steps ${version}`))
  problem(`pack.mcmeta: its description does not name tarnivelle-steps ${version}: ${meta.description}`)
// The releases before 1.20.2 read pack_format alone: it is the newest of them's own, 1.20's, so that
// it loads without a question there.
const single = formats.filter(([r]) => older(r, '1.20.2') < 0).at(-1)
if (meta && meta.pack_format !== single[1]) {
  problem(`pack.mcmeta: pack_format is ${meta.pack_format}, but ${single[0]} reads it alone and takes` +
    ` ${single[1]} as its own`)
}
// Overlays as each release reads them: from 1.20.2 to 1.21.8 every entry needs formats and
// directory, or the release reads no part of the pack; from 1.21.9 min_format and max_format, and
// once one entry reaches format 81 or below, formats too in every entry, with the same range.
const entries = json['pack.mcmeta']?.overlays?.entries ?? []
for (const [release] of covered.filter(([r]) => older(r, '1.20.2') >= 0)) {
  const late = older(release, '1.21.9') >= 0
  const low = late && entries.some((e) => whole(e.min_format) <= 81)
  for (const e of entries) {
    const range = late ? [whole(e.min_format), whole(e.max_format)] : span(e.formats)
    const fault = typeof e.directory !== 'string' ? 'has no directory'
      : range === undefined || range.includes(undefined) ? `has no ${late ? 'min_format and max_format' : 'formats'}`
      : low && String(span(e.formats)) !== String(range) ? 'has formats other than min_format to max_format'
      : undefined
    if (fault) problem(`${release}: pack.mcmeta: the overlay ${e.directory} ${fault}, so ${release} refuses the pack`)
  }
}
// The releases from 1.20.2 that read the older folders read the overlay: its formats cover them all.
const overlaid = formats.filter(([r]) => older(r, '1.20.2') >= 0 &&
  gameReleases.find((row) => row.release === r).folders === 'functions')
const [low, high] = [overlaid[0], overlaid.at(-1)]
if (meta && !entries.some((e) => span(e.formats)?.[0] <= low[1] && high[1] <= span(e.formats)?.[1])) {
  problem(`pack.mcmeta: no overlay entry covers the formats ${low[1]} to ${high[1]}, of ${low[0]} to ${high[0]},` +
    ' which read the older folders and overlays')
}
// An overlay's entity type tags hold only types that the releases of its formats have.
for (const e of entries.filter((e) => typeof e.directory === 'string' && span(e.formats))) {
  const [low, high] = span(e.formats)
  const taking = covered.filter(([r, f]) => older(r, '1.20.2') >= 0 && low <= f && f <= high).map(([r]) => dataOf[r])
  for (const file of allFiles.filter((f) => f.startsWith(`${e.directory}/data/`) && f.includes('/tags/entity_type'))) {
    for (const release of taking.filter((r) => dataPaths[r]?.entities)) {
      for (const id of json[file]?.values ?? [])
        if (lacks(release, 'entity_type', id))
          problem(`${release}: ${file}: names entity_type ${id}, which ${release} lacks`)
    }
  }
}

// The docs: every mcfunction block parses in every release, and no line of it starts with "/"; a
// block shown as a file of the pack (its paragraph ends in "`PATH`:") holds what the pack's file
// holds; a json block parses, and a pack.mcmeta names in its paragraph the game versions it is
// for; no line of a block of shell or Windows commands is over 100 characters.
for (const doc of docs) {
  const lines = readFileSync(doc, 'utf8').split('\n')
  for (let n = 0; n < lines.length; n++) {
    const fence = lines[n].match(/^```(\w*)$/)
    if (!fence) continue
    const start = n + 1
    while (n + 1 < lines.length && lines[++n] !== '```');
    const block = lines.slice(start, n)
    const text = block.join('\n') + '\n'
    let top = start - 2
    while (lines[top] === '') top--
    let first = top
    while (first > 0 && lines[first - 1] !== '' && !lines[first - 1].startsWith('```')) first--
    const paragraph = lines.slice(first, top + 1).join(' ')
    const at = (k) => `${doc}:${start + 1 + k}`
    const file = lines[top]?.match(/`(pack\.mcmeta|([a-z0-9_]+\/)?data\/[^` ]+)`:$/)?.[1]
    if (file && allFiles.includes(file) && readFileSync(join(pack, file), 'utf8') !== text)
      problem(`${at(0)}: shows ${file} otherwise than the pack holds it`)
    else if (file && !allFiles.includes(file)) problem(`${at(0)}: shows ${file}, which the pack does not hold`)
    if (fence[1] === 'json') {
      try {
        if (JSON.parse(text)?.pack !== undefined && !/(for|before|from) 1\.[0-9]+/.test(paragraph))
          problem(`${at(0)}: a pack.mcmeta whose paragraph names no game version`)
      } catch (e) { problem(`${at(0)}: not JSON: ${e.message}`) }
    }
    if (['sh', 'zsh', 'bat', 'powershell'].includes(fence[1]))
      block.forEach((line, k) => line.length > 100 && problem(`${at(k)}: a line over 100 characters`))
    if (fence[1] !== 'mcfunction') continue
    block.forEach((line, k) => line.startsWith('/') && problem(`${at(k)}: a command with a leading /`))
    for (const release of releases) {
      for (const error of (await parsers[release](text)).errors) {
        const [line, ...rest] = error.split(':')
        problem(`${release}: ${doc}:${start + Number(line)}:${rest.join(':')}`)
      }
    }
  }
}
rmSync(scratch, { recursive: true, force: true })
console.log(problems ? `data pack check: ${problems} problems` :
  `data pack check: every function parses in ${releases.join(', ')}, and every name it uses is in the pack`)
process.exit(problems ? 1 : 0)
