#!/usr/bin/env bash
# Counts the instructions (callgrind) of a whole run of the program and of bench/minimal.c.
# Usage: bench/cost.sh [path/to/tarnivelle-steps]   (default: build/release/tarnivelle-steps)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../build/release/tarnivelle-steps}"
if [[ ! -x $program ]]; then
    echo "bench/cost.sh: no program at $program: build it with 'cmake --workflow --preset release'," \
        "or name it: bench/cost.sh path/to/tarnivelle-steps" >&2
    exit 1
fi
program="$(realpath "$program")"
for tool in gcc valgrind; do
    command -v "$tool" >/dev/null || { echo "bench/cost.sh: needs $tool (Debian: apt-get install $tool)" >&2; exit 1; }
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

gcc -O2 -o "$tmp/minimal" "$here/minimal.c"
gcc -O2 -static -o "$tmp/minimal-static" "$here/minimal.c"

count() {  # instructions of one run of $1 in an empty folder
    rm -rf "$tmp/run" && mkdir "$tmp/run"
    (cd "$tmp/run" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null) |
        sed -n 's/.*Collected : //p'
}

ours=$(count "$program")
for yardstick in minimal minimal-static; do
    theirs=$(count "$tmp/$yardstick")
    echo "$(basename "$program"): $ours  $yardstick: $theirs  ratio: $(awk "BEGIN { printf \"%.2f\", $ours / $theirs }")"
done
