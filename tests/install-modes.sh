#!/bin/sh
# Installs a build under umask 077 into a new prefix whose bin/ exists already as 2775 (as
# /usr/local/bin is on older Debian): every folder that the install makes must be rwxr-xr-x,
# every file readable by all, and bin/ must keep its mode.
# Usage: tests/install-modes.sh CMAKE BUILD-FOLDER
set -eu
cmake=$1
build=$2
# In the build folder, which exists and is the tester's: TMPDIR may be relative to another folder.
prefix=$(mktemp -d "$build/install-modes.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
mkdir "$prefix/bin"
chmod 2775 "$prefix/bin"
(umask 077 && "$cmake" --install "$build" --prefix "$prefix" >/dev/null)

status=0
made=$(find "$prefix" -mindepth 1 -type d ! -path "$prefix/bin" | wc -l)
if [ "$made" -eq 0 ]; then
    echo "the install made no folder in $prefix" >&2
    status=1
fi
for folder in $(find "$prefix" -mindepth 1 -type d ! -path "$prefix/bin" ! -perm 0755); do
    echo "made with mode $(stat -c %a "$folder"), not 755: ${folder#"$prefix"/}" >&2
    status=1
done
for file in $(find "$prefix" -type f ! -perm -0444); do
    echo "not readable by all: ${file#"$prefix"/} ($(stat -c %a "$file"))" >&2
    status=1
done
if [ "$(stat -c %a "$prefix/bin")" != 2775 ]; then
    echo "bin/ existed as 2775, and the install left it $(stat -c %a "$prefix/bin")" >&2
    status=1
fi
exit $status
