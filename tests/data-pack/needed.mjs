// Shows that the scenarios need every part of the pack: for each line of each function (the step
// files aside, which the program writes and the check compares byte for byte) and each entry of
// each entity type tag, in every folder layout and overlay, a copy of the pack without it must
// fail some scenario. Each part that no scenario needs is one line; the status is 1 if there is any.
// Usage: node needed.mjs PACK-FOLDER
import { readPack } from './model.mjs'
import { problemsOf } from './scenarios.mjs'

const pack = readPack(process.argv[2])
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
for (const file of files.filter((f) => /\/tags\/entity_types?\/[^/]+\.json$/.test(f))) {
  const tag = JSON.parse(pack.get(file))
  for (const value of tag.values) {
    parts.push({ file, what: `the entry ${value}`,
      text: JSON.stringify({ ...tag, values: tag.values.filter((v) => v !== value) }) })
  }
}

let unneeded = 0
for (const part of parts) {
  if (problemsOf(new Map([...pack, [part.file, part.text]])).length > 0) continue
  unneeded++
  console.log(`${part.file}: ${part.what}: no scenario fails without it`)
}
console.log(unneeded ? `data pack parts: ${unneeded} of ${parts.length} needed by no scenario` :
  `data pack parts: each of ${parts.length} lines and tag entries is needed by some scenario`)
process.exit(unneeded ? 1 : 0)
