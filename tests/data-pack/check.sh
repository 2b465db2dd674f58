#!/usr/bin/env bash
# Installs the pinned Spyglass packages and checks the data pack DATA-PACK-ZIP, the README and
# doc/pack.md with check.mjs. Then it makes each fault of the table below in a copy of them, and
# fails unless the check fails on it with the line given.
# Usage: tests/data-pack/check.sh DATA-PACK-ZIP    (from the source folder)
set -euo pipefail
zip=$(realpath "$1")
cd "$(dirname "$0")/../.."
npm ci --prefix tests/data-pack --no-audit --no-fund --loglevel=error
# Spyglass uses the globals CustomEvent and crypto, which Debian 12's Node.js 18 has only behind flags.
node_flags=()
node -e 'CustomEvent, crypto' 2>/dev/null ||
    node_flags=(--experimental-global-customevent --experimental-global-webcrypto)
# The check, in the folder $1, which holds pack/ (the unpacked zip), README.md and doc/pack.md.
checker=$PWD/tests/data-pack/check.mjs
check() { (cd "$1" && node "${node_flags[@]}" "$checker" pack README.md doc/pack.md); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/good/doc"
unzip -q "$zip" -d "$work/good/pack"
cp README.md "$work/good/"
cp doc/pack.md "$work/good/doc/"
check "$work/good"

# Fails unless the fault $1, made in a copy, fails the check with a line that holds $2.
fails_on() {
    local said
    rm -rf "$work/bad" && cp -r "$work/good" "$work/bad"
    (cd "$work/bad" && eval "$1")
    said=$(check "$work/bad") && { echo "after: $1 the check passed" >&2; exit 1; }
    grep -qF -- "$2" <<<"$said" || { echo "after: $1 it said: $said" >&2; exit 1; }
    echo "refused: $(grep -F -- "$2" <<<"$said" | head -n 1)"
}
functions=pack/data/zelk/function
fails_on "echo 'tp ~ ~1' >> pack/data/zelk/functions/tick.mcfunction" \
    "1.14.4: data/zelk/functions/tick.mcfunction:2:8: "
fails_on "rm $functions/tarnivelle/particle/7.mcfunction" \
    "1.21 and later: data/zelk/function/tarnivelle/7.mcfunction: names function zelk:tarnivelle/particle/7,"
fails_on "echo '{\"values\": [\"zelk:tock\"]}' > pack/data/minecraft/tags/functions/tick.json" \
    "1.14.4 to 1.20.6: data/minecraft/tags/functions/tick.json: names function zelk:tock,"
fails_on "sed -i /zelk_calc/d $functions/load.mcfunction" \
    "1.21 and later: data/minecraft/tags/function/load.json: no function it names adds zelk_calc"
fails_on "sed -i s/0.02/0.03/ $functions/tarnivelle/particle/0.mcfunction" \
    "doc/pack.md:104: shows data/zelk/function/tarnivelle/particle/0.mcfunction otherwise"
# Blocks added at the end of the README, after a blank line and the fence: their first line is this.
block=$(($(wc -l <README.md) + 3))
fails_on "printf '\n\`\`\`json\n{ \"pack\": 1,\n\`\`\`\n' >> README.md" "README.md:$block: not JSON: "
fails_on "printf '\n\`\`\`json\n{ \"pack\": {} }\n\`\`\`\n' >> README.md" \
    "README.md:$block: a pack.mcmeta whose paragraph names no game version"
fails_on "printf '\n\`\`\`mcfunction\n/function zelk:start\n\`\`\`\n' >> README.md" \
    "README.md:$block: a command with a leading /"
fails_on "printf '\n\`\`\`sh\necho %0101d\n\`\`\`\n' 0 >> README.md" "README.md:$block: a line over 100 characters"
