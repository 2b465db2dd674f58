// The game releases the data pack covers, as cmake/game-releases lists them, and the order of
// releases; read by the data pack's check and by the model of the game.
import { readFileSync } from 'node:fs'

// Each row: the release, its pack format, the folders it reads functions from, and the
// minecraft-data version that checks it.
export const gameReleases = readFileSync(new URL('../../cmake/game-releases', import.meta.url), 'utf8')
  .split('\n').filter((line) => /^[0-9]/.test(line)).map((line) => {
    const [release, format, folders, data] = line.split(/ +/)
    return { release, format: Number(format), folders, data }
  })
// Below 0 when release a came before release b.
export const older = (a, b) => {
  const [x, y] = [a, b].map((v) => v.split('.').map(Number))
  return x[0] - y[0] || x[1] - y[1] || (x[2] ?? 0) - (y[2] ?? 0)
}
