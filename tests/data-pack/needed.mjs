// Shows that the scenarios need every part of the pack: for each line of each function (the step
// files aside, which the program writes and the check compares byte for byte) and each entry of
// each entity type tag, in every folder layout and overlay, a copy of the pack without it must
// fail some scenario; an optional entry ("required": false) of a type that no release the model
// runs with the file's folders has is left out, and said so. The parts are shared among worker
// threads, one a processor. Each part that no scenario needs is one line; the status is 1 if there
// is any.
// Usage: node needed.mjs PACK-FOLDER
import { availableParallelism } from 'node:os'
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads'
import { entityTypes, readPack, releases } from './model.mjs'
import { problemsOf } from './scenarios.mjs'

const folder = isMainThread ? process.argv[2] : workerData.folder
const pack = readPack(folder)
const files = [...pack.keys()].sort()
const stepFile = /\/tarnivelle\/\d+\.mcfunction$/
// Each part: its file, what it says, and the file's text without it.
const parts = []
for (const file of files.filter((f) => f.endsWith('.mcfunction') && !stepFile.test(f))) {
  const lines = pack.get(file).split('\n')
  lines.forEach((line, n) => {
    if (line.trim() === '' || line.startsWith('#')) return
    parts.push({ file, what: `line ${n + 1}, ${line}`, text: lines.filter((_, k) => k !== n).join('\n') })
  })
}
const leftOut = []
for (const file of files.filter((f) => /\/tags\/entity_types?\/[^/]+\.json$/.test(f))) {
  const tag = JSON.parse(pack.get(file))
  const readers = Object.keys(releases).filter((r) => file.includes(`/${releases[r].folders.entityTag}/`))
  for (const value of tag.values) {
    if (value.required === false && !readers.some((r) => entityTypes(r).has(value.id))) {
      leftOut.push(`${file}: ${value.id}`)
      continue
    }
    parts.push({ file, what: `the entry ${JSON.stringify(value)}`,
      text: JSON.stringify({ ...tag, values: tag.values.filter((v) => v !== value) }) })
  }
}
// Whether some scenario fails without part n.
const needed = (n) => problemsOf(new Map([...pack, [parts[n].file, parts[n].text]]), { first: true }).length > 0

if (!isMainThread) {
  parentPort.postMessage(workerData.parts.filter((n) => !needed(n)))
} else {
  const workers = Math.min(availableParallelism(), parts.length)
  const share = (w) => parts.map((_, n) => n).filter((n) => n % workers === w)
  const unneeded = (await Promise.all(Array.from({ length: workers }, (_, w) => new Promise((done, failed) => {
    new Worker(new URL(import.meta.url), { workerData: { folder, parts: share(w) } })
      .on('message', done).on('error', failed)
  })))).flat().sort((a, b) => a - b)
  for (const n of unneeded) console.log(`${parts[n].file}: ${parts[n].what}: no scenario fails without it`)
  if (leftOut.length) console.log(`left out, of types that no release the model runs has: ${leftOut.join(', ')}`)
  console.log(unneeded.length ? `data pack parts: ${unneeded.length} of ${parts.length} needed by no scenario` :
    `data pack parts: each of ${parts.length} lines and tag entries is needed by some scenario`)
  process.exit(unneeded.length ? 1 : 0)
}
