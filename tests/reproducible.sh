#!/usr/bin/env bash
# Builds and packs a configure preset twice, in two different folders and under two umasks,
# and fails unless the executable and the archive come out byte-identical.
# Usage: tests/reproducible.sh PRESET   (release or windows)
set -euo pipefail
preset=${1:?usage: tests/reproducible.sh PRESET}
cd "$(dirname "$0")/.."

dirs=()
for mask in 022 077; do
    dir=build/reproducible-$preset-$mask
    rm -rf "$dir"
    (
        umask "$mask"
        cmake --preset "$preset" -B "$dir" -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$dir" --config Release >/dev/null
        cd "$dir" && cpack -C Release >/dev/null
    )
    dirs+=("$dir")
done

status=0
compared=0
for file in tarnivelle-steps tarnivelle-steps.exe tarnivelle-steps-*.tar.gz tarnivelle-steps-*.zip; do
    for first in "${dirs[0]}"/$file; do
        [[ -e $first ]] || continue
        second="${dirs[1]}/${first##*/}"
        compared=$((compared + 1))
        if cmp -s "$first" "$second"; then
            echo "reproducible: ${first##*/}"
        else
            echo "differs between two builds: ${first##*/}" >&2
            status=1
        fi
    done
done
if ((compared != 2)); then
    echo "expected an executable and an archive in ${dirs[0]}, compared $compared files" >&2
    status=1
fi
exit $status
