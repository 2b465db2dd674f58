#!/bin/sh
# Installs a build under umask 077 in one of the ways packagers and users do, into a new folder.
# An absolute destination holds a bin/ already, as 2775 (as /usr/local/bin is on older Debian); a
# relative one starts empty. The files must land where the install was told, every folder that the
# install makes must be rwxr-xr-x, every file readable by all, and an older bin/ must keep its mode.
# Usage: tests/install-modes.sh CMAKE BUILD-FOLDER ROW
#   absolute-prefix   cmake --install BUILD --prefix /abs/folder
#   relative-prefix   cmake --install BUILD --prefix folder          (from the current folder)
#   relative-destdir  DESTDIR=folder cmake --install BUILD --prefix /usr
#   space-in-path     cmake --install BUILD --prefix "/abs/a folder"
#   make-destdir      make install DESTDIR=folder                    (from the build folder)
set -eu
cmake=$1
build=$2
row=$3
# In the build folder, which exists and is the tester's: TMPDIR may be relative to another folder.
scratch=$(mktemp -d "$build/install-modes.XXXXXX")
# make install takes a relative DESTDIR from the build folder: its stage sits beside the scratch folder.
make_stage=${scratch##*/}-stage
trap 'rm -rf "$scratch" "$build/$make_stage"' EXIT
cd "$scratch"

# Where the files must land, made first with bin/ as 2775.
case $row in
    absolute-prefix)  root=$scratch/prefix ;;
    relative-prefix)  root=$scratch/relative ;;
    relative-destdir) root=$scratch/stage/usr ;;
    space-in-path)    root="$scratch/a folder/prefix" ;;
    make-destdir)     root=$build/$make_stage/usr/local ;;
    *) echo "unknown row: $row" >&2; exit 2 ;;
esac
# Absolute destinations hold an older bin/ already; relative ones start from nothing, all of
# whose folders the install must make.
case $row in
    absolute-prefix|space-in-path) mkdir -p "$root/bin" && chmod 2775 "$root/bin" ;;
esac

(
    umask 077
    case $row in
        absolute-prefix)  "$cmake" --install "$build" --prefix "$root" ;;
        relative-prefix)  "$cmake" --install "$build" --prefix relative ;;
        relative-destdir) DESTDIR=stage "$cmake" --install "$build" --prefix /usr ;;
        space-in-path)    "$cmake" --install "$build" --prefix "$root" ;;
        make-destdir)
            [ -f "$build/Makefile" ] || { echo "the build folder has no Makefile" >&2; exit 1; }
            cd "$build" && make install "DESTDIR=$make_stage" ;;
    esac
) >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log" >&2; echo "the install failed" >&2; exit 1; }

status=0
for file in bin/tarnivelle-steps share/man/man1/tarnivelle-steps.1.gz share/doc/tarnivelle-steps/README.md; do
    if [ ! -f "$root/$file" ]; then
        echo "not installed where it was told: $root/$file" >&2
        status=1
    fi
done
# The only entries in the scratch folder are the ones on the way to the install folder.
strays=$(find "$scratch" -mindepth 1 ! -name install.log | while IFS= read -r entry; do
    case $root/ in "$entry"/*) ;; *) case $entry in "$root"/*) ;; *) echo "$entry" ;; esac ;; esac
done)
if [ -n "$strays" ]; then
    echo "the install wrote outside $root: $strays" >&2
    status=1
fi
# Modes, by find alone (no stat -c): every folder that the install made, from the top of what
# it made down, is 755; the files are readable by all; an older bin/ keeps its 2775.
made=$root
skip=
case $row in
    relative-destdir) made=$scratch/stage ;;
    make-destdir) made=$build/$make_stage ;;
    absolute-prefix|space-in-path) skip=$root/bin ;;
esac
wrong_mode() { find "$made" ${skip:+-mindepth 1} -type d ! -path "${skip:-/}" ! -perm 0755 "$@"; }
if [ -n "$(wrong_mode)" ]; then
    echo "folders made with another mode than 755:" >&2
    wrong_mode -exec ls -ld {} + >&2
    status=1
fi
if [ -n "$(find "$root" -type f ! -perm -0444)" ]; then
    echo "files not readable by all:" >&2
    find "$root" -type f ! -perm -0444 -exec ls -l {} + >&2
    status=1
fi
case $row in
    absolute-prefix|space-in-path)
        if [ -z "$(find "$root/bin" -prune -perm 2775)" ]; then
            echo "bin/ existed as 2775, and the install changed it: $(ls -ld "$root/bin")" >&2
            status=1
        fi ;;
esac
[ "$status" -eq 0 ] && echo "installed with the right modes: $row"
exit $status
