// Draws the data pack's icon, pack.png: fourteen bars that rise step by step, as the effect lifts
// entities, on a night sky. The PNG is written by hand (stored deflate blocks, the CRC and Adler
// sums computed here), so the same bytes come from every Node.js, whatever its zlib.
// Usage: node draw-icon.mjs OUT.png
import { writeFileSync } from 'node:fs'

const size = 64
function colour(x, y) {
  const step = Math.floor((x - 4) / 4)
  const top = size - 6 - 4 * (step + 1)
  if (step >= 0 && step < 14 && (x - 4) % 4 !== 3 && y >= top && y < size - 4) {
    const glow = Math.round(255 - (y - top) * 2)
    return [glow, glow, Math.round(160 + step * 6)]
  }
  if (y >= size - 4) return [48, 40, 72]
  return [12, 14 + Math.round(y / 3), 40 + Math.round(y / 2)]
}

// Each row starts with filter type 0 (none), then RGB triples.
const raw = Buffer.alloc(size * (1 + 3 * size))
for (let y = 0; y < size; y++) {
  const row = y * (1 + 3 * size)
  for (let x = 0; x < size; x++) raw.set(colour(x, y), row + 1 + 3 * x)
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1
  return c >>> 0
})
const crc32 = (bytes) => {
  let c = 0xffffffff
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8)
  return (c ^ 0xffffffff) >>> 0
}
const adler32 = (bytes) => {
  let a = 1, b = 0
  for (const byte of bytes) { a = (a + byte) % 65521; b = (b + a) % 65521 }
  return ((b << 16) | a) >>> 0
}
const u32 = (n) => { const out = Buffer.alloc(4); out.writeUInt32BE(n); return out }

// A zlib stream of stored blocks, at most 65535 bytes each.
const blocks = []
for (let at = 0; at < raw.length; at += 65535) {
  const data = raw.subarray(at, at + 65535)
  const header = Buffer.alloc(5)
  header[0] = at + 65535 >= raw.length ? 1 : 0
  header.writeUInt16LE(data.length, 1)
  header.writeUInt16LE(~data.length & 0xffff, 3)
  blocks.push(header, data)
}
const zlib = Buffer.concat([Buffer.from([0x78, 0x01]), ...blocks, u32(adler32(raw))])

const chunk = (type, data) => {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data])
  return Buffer.concat([u32(data.length), body, u32(crc32(body))])
}
const header = Buffer.concat([u32(size), u32(size), Buffer.from([8, 2, 0, 0, 0])])
writeFileSync(process.argv[2], Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  chunk('IHDR', header), chunk('IDAT', zlib), chunk('IEND', Buffer.alloc(0)),
]))
