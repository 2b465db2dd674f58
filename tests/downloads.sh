#!/usr/bin/env bash
# Checks every download in DIST-FOLDER as a user meets it: its program is static and stripped and
# writes the step files (under its tests' emulator), and each .deb is clean under lintian. Then the
# README's Command Prompt lines run under wine cmd, with the Windows zip unpacked into Downloads.
# Usage: tests/downloads.sh DIST-FOLDER    (after .ci/release built it)
set -euo pipefail
dist=$(realpath "$1")
cd "$(dirname "$0")/.."
top=$PWD
. .ci/lib/facts.sh
. .ci/lib/platforms.sh
version=$(fact version)

# Fails unless program $2, of the download $1, needs no library of its own (an ELF one is static, a
# Windows one imports only the system's DLLs) and is stripped.
static_and_stripped() {
    case $2 in
        *.exe) objdump -p "$2" | awk '/DLL Name:/ { print "imports " $3 } /DLL Name:/ &&
                   $3 != "KERNEL32.dll" && $3 != "msvcrt.dll" { bad = 1 } END { exit bad }' &&
               objdump -t "$2" | grep -q 'no symbols' ;;
        *) ! readelf -l "$2" | grep -q INTERP && ! readelf -S "$2" | grep -q '\.symtab' ;;
    esac || { echo "not static and stripped: $1" >&2; return 1; }
    echo "static and stripped: $1"
}
# Runs program $2, of the download $1, in a new folder, under the command $3... (an emulator) if
# given, and compares what it writes with the expected step files; a Windows program's lines end in CR LF.
writes_the_step_files() {
    local download=$1 program=$2 dest cr=()
    shift 2
    [[ $program != *.exe ]] || cr=(--strip-trailing-cr)
    dest=$(mktemp -d)
    (cd "$dest" && "$@" "$program") || { echo "$download: its program failed" >&2; return 1; }
    diff -r "${cr[@]}" tests/expected "$dest" ||
        { echo "$download: other step files than tests/expected" >&2; return 1; }
    rm -r "$dest"
    echo "writes the 14 step files: $download"
}

for platform in "${platforms[@]}"; do
    read -r _ preset _ <<<"$platform"
    build_facts "build/$preset"
    IFS=';' read -ra emulator <<<"${build_fact[emulator]}"
    for name in $(downloads_of "$platform" "$version"); do
        pack=$dist/$name
        unpacked=$(mktemp -d)
        case $pack in
            *.deb) dpkg-deb -x "$pack" "$unpacked"; program=$unpacked/usr/bin/tarnivelle-steps
                   lintian --pedantic --fail-on error,warning,pedantic "$pack"
                   echo "lintian: clean: $name" ;;
            *.zip) unzip -q "$pack" -d "$unpacked"; program=$unpacked/tarnivelle-steps.exe ;;
            *) tar -xzf "$pack" -C "$unpacked" --strip-components=1; program=$unpacked/bin/tarnivelle-steps ;;
        esac
        static_and_stripped "$name" "$program"
        writes_the_step_files "$name" "$program" "${emulator[@]}"
        rm -r "$unpacked"
    done
done

# The README's Command Prompt lines, under wine cmd, with the zip unpacked into Downloads.
wine=$top/cmake/wine
windows_folder() { "$wine" winepath -u "$("$wine" wine cmd /c "echo %$1%" | tr -d '\r')"; }
downloads=$(windows_folder USERPROFILE)/Downloads/tarnivelle-steps-$version-windows-x86_64
saves=$(windows_folder APPDATA)/.minecraft/saves
rm -rf "$downloads" "$saves"
mkdir -p "$downloads" "$saves"
unzip -q "$dist/tarnivelle-steps-$version-windows-x86_64.zip" -d "$downloads"
drive_c=$("$wine" winepath -u 'C:\')
awk '/^```bat$/ { on = 1; next } /^```$/ { on = 0 } on' README.md | sed 's/$/\r/' > "$drive_c/readme.bat"
sed 's/\\MyWorld"/\\New World"/' "$drive_c/readme.bat" > "$drive_c/new-world.bat"
! cmp -s "$drive_c/readme.bat" "$drive_c/new-world.bat" || { echo "no MyWorld in the bat lines" >&2; exit 1; }
# Runs the lines of C:\$1, in which the world is $2, and fails unless, without the world, they fail, say
# so and make nothing, and with it, they write the 14 step files into its pack.
writes_into_the_world() {
    local said
    said=$("$wine" wine cmd /c "C:\\$1" | tr -d '\r') && { echo "without $2: status 0" >&2; exit 1; }
    grep -qx "no world .*\\\\$2: check its name" <<<"$said" || { echo "without $2: $said" >&2; exit 1; }
    [[ -z $(ls -A "$saves") ]] || { echo "without $2, the lines made: $(ls -A "$saves")" >&2; exit 1; }
    mkdir "$saves/$2"
    "$wine" wine cmd /c "C:\\$1"
    diff -r --strip-trailing-cr tests/expected "$saves/$2/datapacks/my-pack/data/zelk/function/tarnivelle"
    rm -r "${saves:?}/$2"
    echo "$2: without the world the lines failed, said so and made nothing; with it they wrote the steps"
}
writes_into_the_world readme.bat MyWorld
writes_into_the_world new-world.bat "New World"
