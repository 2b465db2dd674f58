#!/bin/sh
# Converts a NEWS.md into a Debian changelog with cmake/debian-changelog.cmake, one row of cases:
#   readable        tests/changelog/NEWS.md gives tests/changelog/changelog, byte for byte
#   star-bullet, third-level-heading, paragraph
#                   a line of an entry that the converter cannot read stops it, naming the line
#   other-version   a newest entry for another version than the package's stops it
# Usage: tests/changelog.sh CMAKE SOURCE-FOLDER SCRATCH-FOLDER ROW
set -eu
cmake=$1
source=$2
row=$4
scratch=$(mkdir -p "$3" && mktemp -d "$3/changelog.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
news=$scratch/NEWS.md
version=1.1.0
case $row in
    readable|other-version) cp "$source/tests/changelog/NEWS.md" "$news" ;;
    star-bullet)         bad='* a star bullet' ;;
    third-level-heading) bad='### Fixed' ;;
    paragraph)           bad='A paragraph of its own.' ;;
    *) echo "unknown row: $row" >&2; exit 2 ;;
esac
[ "$row" = other-version ] && version=1.2.0
# A line the converter cannot read, as line 9, in the newest entry.
if [ -n "${bad:-}" ]; then
    sed "9s/.*/$bad/" "$source/tests/changelog/NEWS.md" > "$news"
fi

status=0
"$cmake" "-DNEWS=$news" "-DOUT=$scratch/changelog" -DPACKAGE=tarnivelle-steps "-DVERSION=$version" \
    "-DCONTACT=A Packer <packer@example.org>" -P "$source/cmake/debian-changelog.cmake" >"$scratch/out" 2>&1 ||
    status=$?
# CMake folds long messages over lines: one line, single spaces.
tr -s '\n ' '  ' < "$scratch/out" > "$scratch/log"
case $row in
    readable)
        [ "$status" -eq 0 ] || { cat "$scratch/log" >&2; exit 1; }
        cmp "$scratch/changelog" "$source/tests/changelog/changelog" ||
            { diff "$source/tests/changelog/changelog" "$scratch/changelog" >&2; exit 1; } ;;
    other-version)
        [ "$status" -ne 0 ] &&
            grep -q "NEWS.md: the newest entry is for version '1.1.0', but the project's version is" "$scratch/log" ||
            { cat "$scratch/log" >&2; echo "a NEWS.md for another version was taken" >&2; exit 1; }
        [ ! -e "$scratch/changelog" ] || { echo "a changelog was written all the same" >&2; exit 1; } ;;
    *)
        [ "$status" -ne 0 ] && grep -q "NEWS.md:9: cannot read this line of an entry" "$scratch/log" ||
            { cat "$scratch/log" >&2; echo "the converter did not stop at line 9: $bad" >&2; exit 1; }
        [ ! -e "$scratch/changelog" ] || { echo "a changelog was written all the same" >&2; exit 1; } ;;
esac
echo "changelog: $row: as expected"
