#!/usr/bin/env bash
# Installs the pinned Spyglass packages and checks the data pack DATA-PACK-ZIP, the README and
# doc/pack.md with check.mjs, runs the pack in the model of the game with scenarios.mjs, and
# checks that its icon is what draw-icon.mjs draws. Then it makes each fault of the tables below
# in a copy of them, and fails unless the check fails on it with the line given.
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
here=$PWD/tests/data-pack
# Both run, so that a fault shows in the model even when pack.md differs from the pack as well.
check() {
    local status=0
    (cd "$1" && node "${node_flags[@]}" "$here/check.mjs" pack README.md doc/pack.md) || status=1
    node "$here/scenarios.mjs" "$1/pack" || status=1
    return $status
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/good/doc"
unzip -q "$zip" -d "$work/good/pack"
cp README.md "$work/good/"
cp doc/pack.md "$work/good/doc/"
check "$work/good"
node "$here/draw-icon.mjs" "$work/pack.png"
cmp "$work/pack.png" "$work/good/pack/pack.png" ||
    { echo "the zip's pack.png is not what tests/data-pack/draw-icon.mjs draws" >&2; exit 1; }
echo "pack.png: what tests/data-pack/draw-icon.mjs draws"

# Fails unless the fault $1, made in a copy, fails the check with a line that holds $2. The faults
# are checked side by side, each in a copy of its own, and reported in turn at the end.
fault_checks=()
fails_on() {
    local n=${#fault_checks[@]}
    (
        bad=$work/bad.$n
        cp -r "$work/good" "$bad"
        (cd "$bad" && eval "$1")
        said=$(check "$bad") && { echo "after: $1 the check passed"; exit 1; }
        grep -qF -- "$2" <<<"$said" || { echo "after: $1 it said: $said"; exit 1; }
        echo "refused: $(grep -F -- "$2" <<<"$said" | head -n 1)"
    ) >"$work/fault.$n" 2>&1 &
    fault_checks+=("$!")
}
functions=pack/data/zelk/function
added=$(($(wc -l <"$work/good/pack/data/zelk/functions/tick.mcfunction") + 1))
fails_on "echo 'tp ~ ~1' >> pack/data/zelk/functions/tick.mcfunction" \
    "1.14.4: data/zelk/functions/tick.mcfunction:$added:8: "
fails_on "rm $functions/tarnivelle/particle/7.mcfunction" \
    "1.21 and later: data/zelk/function/tarnivelle/7.mcfunction: names function zelk:tarnivelle/particle/7,"
fails_on "echo '{\"values\": [\"zelk:tock\"]}' > pack/data/minecraft/tags/functions/tick.json" \
    "1.14.4 to 1.20.6: data/minecraft/tags/functions/tick.json: names function zelk:tock,"
fails_on "sed -i /zelk_calc/d $functions/load.mcfunction" \
    "1.21 and later: data/minecraft/tags/function/load.json: no function it names adds zelk_calc"
# pack.md's block of the particle function, found by what it shows.
particle_block=$(grep -nx 'particle minecraft:end_rod .*' doc/pack.md | cut -d: -f1)
fails_on "sed -i s/0.02/0.03/ $functions/tarnivelle/particle/0.mcfunction" \
    "doc/pack.md:$particle_block: shows data/zelk/function/tarnivelle/particle/0.mcfunction otherwise"
# Names that the releases lack, an objective that no load function adds, and a pack.mcmeta that
# leaves releases out.
fails_on "sed -i s/end_rod/no_such_particle/ $functions/tarnivelle/particle/0.mcfunction" \
    "1.21.5: data/zelk/function/tarnivelle/particle/0.mcfunction: names particle_type minecraft:no_such_particle,"
fails_on "sed -i s/note_block.flute/note_block.flutes/ $functions/tarnivelle/3.mcfunction" \
    "26.1: data/zelk/function/tarnivelle/3.mcfunction: names sound_event minecraft:block.note_block.flutes,"
fails_on "sed -i 's/\"minecraft:painting\"/&, \"minecraft:glow_item_frame\"/' pack/data/zelk/tags/entity_types/ndamage.json" \
    "1.14.4: data/zelk/tags/entity_types/ndamage.json: names entity_type minecraft:glow_item_frame, which 1.14.4 lacks"
fails_on "sed -i '/zelk_start trigger/d' $functions/load.mcfunction" \
    "1.21 and later: data/minecraft/tags/function/load.json: no function it names adds zelk_start, which "
fails_on "sed -i 's/\"max_format\": 121/\"max_format\": 101/' pack/pack.mcmeta" "pack.mcmeta: leaves out 26.2, of format 107"
# Blocks added at the end of the README, after a blank line and the fence: their first line is this.
block=$(($(wc -l <README.md) + 3))
fails_on "printf '\n\`\`\`json\n{ \"pack\": 1,\n\`\`\`\n' >> README.md" "README.md:$block: not JSON: "
fails_on "printf '\n\`\`\`json\n{ \"pack\": {} }\n\`\`\`\n' >> README.md" \
    "README.md:$block: a pack.mcmeta whose paragraph names no game version"
fails_on "printf '\n\`\`\`mcfunction\n/function zelk:start\n\`\`\`\n' >> README.md" \
    "README.md:$block: a command with a leading /"
fails_on "printf '\n\`\`\`sh\necho %0101d\n\`\`\`\n' 0 >> README.md" "README.md:$block: a line over 100 characters"

# What the pack does, in the model of the game (scenarios.mjs). pack.md is left as it is, so its
# blocks fail the check too, but the model's line must be among the problems.
new=1.21\ and\ later
one_start="$new: one start: steps 0 to 13 on 14 ticks, at their pitches, and nothing after"
fails_on "sed -i 's|tarnivelle/3$|tarnivelle/x|; s|tarnivelle/4$|tarnivelle/3|; s|tarnivelle/x$|tarnivelle/4|' \
    $functions/step.mcfunction" "$one_start: Alice's steps, as tick:step after the start, are \"1:0 2:1 3:2 4:4 5:3 "
fails_on "sed -i 's/-= @s zelk_step$/-= @s zelk_stpe/' $functions/step.mcfunction" \
    "$one_start: Alice's steps, as tick:step after the start, are \"\""
fails_on "sed -i '/matches ..13 run schedule/d' $functions/tick.mcfunction" \
    "$one_start: Alice's steps, as tick:step after the start, are \"1:0\""
fails_on "sed -i '/players enable/d' $functions/player.mcfunction &&
    echo 'scoreboard players enable @a zelk_start' >> $functions/trigger_on.mcfunction" \
    "$new: the trigger, on: a player starts the effect, and again later; off again, refused: Bob's trigger 2 was"
fails_on "sed -i '/remove zelk_start/d' $functions/uninstall.mcfunction" \
    "$new: uninstall during a run stops it and leaves no objective and nothing scheduled: objectives left: zelk_start"
fails_on "sed -i 's/ as @a at @s run function zelk:player/ as @e at @s run function zelk:player/' \
    $functions/tick.mcfunction" "$new: the trigger, on: a player starts the effect, and again later; off again, refused:\
 on and idle, scans a tick: players 0,0, entities 1,1"
fails_on "echo '{\"values\": [\"zelk:tick\"]}' > pack/data/minecraft/tags/function/tick.json" \
    "$new: a hundred idle ticks run no command: idle: commands run in 100 of 100 ticks"

failed=0
for n in "${!fault_checks[@]}"; do
    if wait "${fault_checks[$n]}"; then cat "$work/fault.$n"; else cat "$work/fault.$n" >&2 && failed=1; fi
done
exit $failed
