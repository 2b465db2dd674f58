#!/usr/bin/env bash
# Clones this repository's HEAD twice, into two different folders under umasks 022 and 077,
# builds and packs each configure preset named in both clones (the program alone; the release
# preset packs the source archive too, with git archive), and fails unless the executables, archives and Debian
# packages of the two come out byte-identical.
# Usage: tests/reproducible.sh PRESET...   (release, linux-aarch64, linux-armv7, windows)
set -euo pipefail
(($#)) || { echo "usage: tests/reproducible.sh PRESET..." >&2; exit 2; }
cd "$(dirname "$0")/.."
top=$PWD
work=$top/build/reproducible
rm -rf "$work"

for mask in 022 077; do
    (
        umask "$mask"
        clone=$work/umask-$mask/tarnivelle-steps
        mkdir -p "${clone%/*}"
        git clone -q "$top" "$clone"
        cd "$clone"
        for preset in "$@"; do
            cmake --preset "$preset" -DBUILD_TESTING=OFF >/dev/null
            cmake --build "build/$preset" --config Release >/dev/null
            # As .ci/release packs: entries owned by root, whoever packs.
            (cd "build/$preset" && fakeroot cpack -C Release >/dev/null)
            if [[ $preset == release ]]; then
                cmake --build "build/$preset" --target source-archive >/dev/null
            fi
        done
    )
done

status=0
for preset in "$@"; do
    first=$work/umask-022/tarnivelle-steps/build/$preset
    second=$work/umask-077/tarnivelle-steps/build/$preset
    compared=0
    for file in "$first"/tarnivelle-steps "$first"/tarnivelle-steps.exe "$first"/*.tar.gz "$first"/*.zip "$first"/*.deb; do
        [[ -e $file ]] || continue
        compared=$((compared + 1))
        if cmp -s "$file" "$second/${file##*/}"; then
            echo "reproducible: $preset: ${file##*/}"
        else
            echo "differs between the two clones: $preset: ${file##*/}" >&2
            status=1
        fi
    done
    if ((compared < 2)); then
        echo "$preset: expected an executable and its packages in $first, found $compared files" >&2
        status=1
    fi
done
exit $status
