#!/usr/bin/env bash
# Installs the pinned Spyglass packages and checks the data pack DATA-PACK-ZIP, the README and
# doc/pack.md with check.mjs, checks the model of the game's rules with model-rules.mjs, runs the
# pack in it with scenarios.mjs, shows with needed.mjs that the scenarios need every part of the
# pack, and checks that its icon is what draw-icon.mjs draws and doc/effect.gif what draw-effect.mjs
# draws of it. Then it makes each fault of the tables below in a copy of them, and fails unless the
# check fails on it with the line given.
# Usage: tests/data-pack/check.sh DATA-PACK-ZIP    (from the source folder)
# Without Node.js it says so and exits 77, which CTest reads as a skip; under CI=true that fails.
# npm installs the packages only where tests/data-pack/node_modules does not hold them already.
set -euo pipefail
zip=$(realpath "$1")
cd "$(dirname "$0")/../.."
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "skipped: the data pack's check needs Node.js and npm (Debian: apt-get install nodejs npm)" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
fi
. .ci/lib/facts.sh
export TARNIVELLE_VERSION=$(fact version)
# The newest game release and its format, from cmake/game-releases, for the rows that leave it out.
read -r newest newest_format < <(node --input-type=module -e "import { gameReleases } from
    './tests/data-pack/game-releases.mjs'; const last = gameReleases.at(-1); console.log(last.release, last.format)")
[[ tests/data-pack/node_modules/.package-lock.json -nt tests/data-pack/package-lock.json ]] ||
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
node "$here/model-rules.mjs"
check "$work/good"
node "$here/needed.mjs" "$work/good/pack"
node "$here/draw-icon.mjs" "$work/pack.png"
cmp "$work/pack.png" "$work/good/pack/pack.png" ||
    { echo "the zip's pack.png is not what tests/data-pack/draw-icon.mjs draws" >&2; exit 1; }
echo "pack.png: what tests/data-pack/draw-icon.mjs draws"
node "$here/draw-effect.mjs" "$work/effect.gif" "$work/good/pack" >/dev/null
cmp "$work/effect.gif" doc/effect.gif || { echo "doc/effect.gif is not what this pack draws: run" \
    "\`node tests/data-pack/draw-effect.mjs doc/effect.gif\` and commit it" >&2; exit 1; }
echo "doc/effect.gif: what tests/data-pack/draw-effect.mjs draws of this pack"

# Fails unless the fault $1, made in a copy, fails the check with a line that holds $2; an edit
# that changes nothing fails too, for then the fault was not made. The faults are checked side by
# side, each in a copy of its own, and reported in turn at the end.
fault_checks=()
fails_on() {
    local n=${#fault_checks[@]}
    (
        bad=$work/bad.$n
        cp -r "$work/good" "$bad"
        (cd "$bad" && eval "$1")
        ! diff -rq "$work/good" "$bad" >/dev/null ||
            { echo "after: $1 nothing changed: the fault was not made"; exit 1; }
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
    "1.21: data/zelk/function/tarnivelle/particle/0.mcfunction: names particle_type minecraft:no_such_particle,"
fails_on "sed -i s/note_block.flute/note_block.flutes/ $functions/tarnivelle/3.mcfunction" \
    "26.1: data/zelk/function/tarnivelle/3.mcfunction: names sound_event minecraft:block.note_block.flutes,"
old_tag=pack/data/zelk/tags/entity_types/ndamage.json
fails_on "sed -i 's/\"minecraft:painting\"/&, \"minecraft:glow_item_frame\"/' $old_tag" \
    "1.14.4: data/zelk/tags/entity_types/ndamage.json: names entity_type minecraft:glow_item_frame, which 1.14.4 lacks"
fails_on "sed -i '/zelk_start trigger/d' $functions/load.mcfunction" \
    "1.21 and later: data/minecraft/tags/function/load.json: no function it names adds zelk_start, which "
fails_on "sed -i 's/\"max_format\": $newest_format\$/\"max_format\": $((newest_format - 1))/' pack/pack.mcmeta" \
    "pack.mcmeta: leaves out $newest, of format $newest_format"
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
new=26.1
one_start="$new: an operator's run: steps 0 to 13 at their pitches, lifting all in reach but the caster and the tag's\
 types"
fails_on "sed -i 's|tarnivelle/3$|tarnivelle/x|; s|tarnivelle/4$|tarnivelle/3|; s|tarnivelle/x$|tarnivelle/4|' \
    $functions/step.mcfunction" "$one_start: Alice's steps, as tick:step after the start, are \"1:0 2:1 3:2 4:4 5:3 "
# Without the start's time, a step's age is the game time itself.
fails_on "sed -i 's/-= @s zelk_step$/-= @s zelk_stpe/' $functions/step.mcfunction" \
    "$one_start: Alice's steps, as tick:step after the start, are \"1:4 2:5 3:6 "
fails_on "sed -i '/&left zelk_calc matches 2.. run schedule/d' $functions/tick.mcfunction" \
    "$one_start: Alice's steps, as tick:step after the start, are \"1:0\""
fails_on "sed -i '/players enable/d' $functions/tick.mcfunction" \
    "$new: the trigger, on: a player's runs lift the cow beside them and no player; off again, refused: Bob's\
 /trigger zelk_start was refused: You cannot trigger this objective yet"
fails_on "sed -i '/remove zelk_start/d' $functions/uninstall.mcfunction" \
    "$new: uninstall during a run stops it, leaves no objective and nothing scheduled, and names both ways out:\
 objectives left: zelk_start"
fails_on "sed -i 's/ as @a\[scores/ as @e[scores/' $functions/tick.mcfunction" \
    "$new: the trigger, on: the same cost a tick for 50 players as for 200: 50 players, on and idle: at most 5\
 commands, 1 scans of the players and 1 of every entity a tick"
fails_on "sed -i '/^scoreboard players set @a zelk_uuidll 0$/d' $functions/steps.mcfunction" \
    "$new: the trigger, on: a player's runs lift the cow beside them and no player; off again, refused: a player\
 beside Bob's run rose to y "
fails_on "sed -i '/2147483647/d' $functions/step.mcfunction" "$new: a run started 6 ticks before the game time wraps\
 plays its 14 notes, and the loop stops: Alice's steps, as tick:step after the start, are \"1:0 2:1 3:2 4:3 5:4\", not"
fails_on "sed -i 's/, \"minecraft:leash_knot\"//' pack/overlay_1_20_2/data/zelk/tags/entity_types/ndamage.json" \
    "1.20.4: an operator's run: steps 0 to 13 at their pitches, lifting all in reach but the caster and the tag's\
 types: the minecraft:leash_knot in reach moved to y "
fails_on "sed -i 's/^scoreboard players set @a zelk_uuidll 0$/scoreboard players set @p zelk_uuidll 0/' \
    $functions/steps.mcfunction" "$new: the trigger, on: a player's runs lift the cow beside them and no player; off\
 again, refused: a player beside Bob's run rose to y "
# Players spared once, at a player's start, and not at each step.
fails_on "sed -i '/^scoreboard players set @a zelk_uuidll 0$/d' $functions/steps.mcfunction &&
    echo 'scoreboard players set @a zelk_uuidll 0' >> $functions/player_run.mcfunction" \
    "$new: an operator's run inside a player's reach, and a player who joins during it: the player's run lifts neither:"
fails_on "sed -i 's/^execute if entity @s run scoreboard players set &left/scoreboard players set \&left/' \
    $functions/start.mcfunction" "$new: a start without an entity says so and starts nothing, and costs the trigger\
 nothing: after a start without an entity, on and idle: at most"
fails_on "sed -i 's|file/\\(tarnivelle-steps-[0-9.]*-data-pack\\)\\.zip|file/\\1|g' $functions/uninstall.mcfunction" \
    "$new: uninstall during a run stops it, leaves no objective and nothing scheduled, and names both ways out:\
 Alice was not told both ways to remove the zip"
fails_on "echo '{\"values\": [\"zelk:tick\"]}' > pack/data/minecraft/tags/function/tick.json" \
    "$new: a hundred idle ticks run no command: idle: commands run in 100 of 100 ticks"
# pack.mcmeta as each release reads it.
fails_on "sed -i 's/\"pack_format\": [0-9]*/\"pack_format\": 12/' pack/pack.mcmeta" \
    "pack.mcmeta: leaves out 1.21.9, of format 88"
fails_on "sed -i 's/\"pack_format\": [0-9]*/\"pack_format\": 18/' pack/pack.mcmeta" \
    "pack.mcmeta: pack_format is 18, but 1.20 reads it alone and takes 15 as its own"
fails_on "sed -i 's/\"supported_formats\": \[[0-9]*,/\"supported_formats\": [16,/' pack/pack.mcmeta" \
    "pack.mcmeta: leaves out 1.20.3, of format 26"
fails_on "sed -i 's/\"formats\": \[[0-9]*, [0-9]*\], //' pack/pack.mcmeta" \
    "1.20.2: pack.mcmeta: the overlay overlay_1_20_2 has no formats, so 1.20.2 refuses the pack"
fails_on "sed -i 's/\"max_format\": [0-9]*}/\"max_format\": 40}/' pack/pack.mcmeta" \
    "1.21.9: pack.mcmeta: the overlay overlay_1_20_2 has formats other than min_format to max_format, so 1.21.9"
fails_on "sed -i '/overlay_1_20_2/{s/\[[0-9]*,/[26,/; s/\"min_format\": [0-9]*/\"min_format\": 26/}' pack/pack.mcmeta" \
    "pack.mcmeta: no overlay entry covers the formats 18 to 41, of 1.20.2 to 1.20.5"
fails_on "sed -i 's/tarnivelle-steps [0-9.]*: /tarnivelle-steps: /' pack/pack.mcmeta" \
    "pack.mcmeta: its description does not name tarnivelle-steps $TARNIVELLE_VERSION"
overlay_tag=pack/overlay_1_20_2/data/zelk/tags/entity_types/ndamage.json
fails_on "sed -i 's/\"minecraft:interaction\"/\"minecraft:breeze\"/' $overlay_tag" \
    "1.20.2: ${overlay_tag#pack/}: names entity_type minecraft:breeze, which 1.20.2 lacks"

failed=0
for n in "${!fault_checks[@]}"; do
    if wait "${fault_checks[$n]}"; then cat "$work/fault.$n"; else cat "$work/fault.$n" >&2 && failed=1; fi
done
exit $failed
