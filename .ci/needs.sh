# Sourced by .ci/run, .ci/release and .ci/readme-walk: the project's version, the platforms of a
# release, the Debian packages and the locale that they need, and the start and end of a run.

# The platforms of a release, from cmake/platforms; "qemu" is QEMU's user-mode emulators (need_packages).
mapfile -t platforms < <(grep '^[a-z]' cmake/platforms)
# What every release needs besides: GoogleTest, the tools that the failure tests use, fakeroot
# for packing, unzip to look into the zip, dpkg-architecture to check each platform's compiler, and
# Node.js with npm for the data pack's check (tests/data-pack).
release_packages=(cmake make git libgtest-dev googletest util-linux strace locales fakeroot unzip dpkg-dev nodejs npm)
for platform in "${platforms[@]}"; do read -ra row <<<"$platform" && release_packages+=("${row[@]:3}"); done
# What CI adds: the linters, man to find the manual page, and mmdebstrap to make a fresh Debian.
ci_packages=(clang-tidy cppcheck lintian mandoc groff-base man-db mmdebstrap)
# The locale of the tests of a decimal comma, as tests/CMakeLists.txt makes it.
read -ra locale_command < <(sed -n 's/^set(comma_locale_command \(.*\))$/\1/p' tests/CMakeLists.txt)

# The project's version, as CMake gives it.
project_version() { cmake -DFACT=version -P cmake/facts.cmake; }
# The file names of the downloads of the platform in row $1, for the version $2.
downloads_of() {
    local name deb
    read -r name _ deb _ <<<"$1"
    if [[ $deb == - ]]; then echo "tarnivelle-steps-$2-$name.zip"
    else echo "tarnivelle-steps-$2-$name.tar.gz tarnivelle-steps_$2_$deb.deb"; fi
}

# What the configured build/$1 says: its cache's value of $2, CPack's value of CPACK_$2, its C++ compiler.
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "build/$1/CMakeCache.txt"; }
cpack_value() { sed -n "s/^set(CPACK_$2 \"\(.*\)\")$/\1/p" "build/$1/CPackConfig.cmake"; }
compiler_of() { sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "build/$1/compile_commands.json" | head -n 1; }

# Installs the packages named that are missing, and the locale; as an ordinary user, lists what
# is missing, with the commands, and fails. QEMU's user-mode emulators are the package
# qemu-user-static on Debian 12 and qemu-user on 13. A node and an npm on the PATH, from Debian
# or not, do for the packages nodejs and npm.
need_packages() {
    local packages=() missing=() p no_locale=
    for p; do
        if [[ $p == qemu ]]; then
            p=qemu-user
            # shellcheck disable=SC1091
            [[ $(. /etc/os-release && echo "$VERSION_ID") != 12 ]] || p=qemu-user-static
        fi
        [[ $p == nodejs ]] && command -v node >/dev/null && continue
        [[ $p == npm ]] && command -v npm >/dev/null && continue
        [[ " ${packages[*]} " == *" $p "* ]] || packages+=("$p")
    done
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    locale -a 2>/dev/null | grep -qx 'de_DE.utf8' || no_locale=1
    if [[ $(id -u) != 0 ]]; then
        ((${#missing[@]})) && echo "missing Debian packages: sudo apt-get install ${missing[*]}" >&2
        [[ -n $no_locale ]] && echo "missing the locale de_DE.UTF-8: sudo ${locale_command[*]}" >&2
        if ((${#missing[@]})) || [[ -n $no_locale ]]; then return 1; else return 0; fi
    fi
    if ((${#missing[@]})); then
        echo "installing: ${missing[*]}"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    fi
    if [[ -n $no_locale ]]; then
        echo "generating the locale de_DE.UTF-8"
        "${locale_command[@]}"
    fi
}

# Starts a run in the source folder $top: every test runs (a missing tool or locale fails its
# test instead of skipping it), warnings are errors, builds and tests use every core, and the
# temporary folder is the run's own, which everyone may enter (the tests run the program as the
# user nobody) and which goes when the run ends: lintian leaves files there.
start_run() {
    export TARNIVELLE_TESTS_SKIP_NOTHING=1 TARNIVELLE_WARNINGS_AS_ERRORS=ON
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
    run_tmp=$(mktemp -d)
    chmod 755 "$run_tmp"
    export TMPDIR=$run_tmp
    trap end_run EXIT
}
# Stops the Wine server of the Windows build, and removes what the run left in the temporary
# folders. Wine, started without TMPDIR (cmake/wine), keeps its server's files in
# /tmp/wine-XXXXXX/server-DEVICE-INODE, after the prefix's device and inode, both in hex.
end_run() {
    local prefix=$top/build/windows/wineprefix server
    if [[ -d $prefix ]]; then
        "$top/cmake/wine" wineserver -k 2>/dev/null || true
        server=server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")
        for folder in /tmp/wine-*/"$server"; do
            if [[ -O $folder ]]; then rm -rf "$folder"; rmdir "${folder%/*}" 2>/dev/null || true; fi
        done
    fi
    rm -rf "$run_tmp"
}

# Steps side by side: in_background NAME COMMAND... starts the command, with errexit, its output
# kept in a log; await_all shows each log whole as its step ends, with the step's seconds, and
# fails naming every step that failed.
declare -A step_name=() step_log=()
in_background() {
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/step.XXXXXX")
    (set +e; start=$SECONDS; (set -e; "${@:2}") >"$log" 2>&1; echo "$? $((SECONDS - start))" >"$log.status") &
    step_name[$!]=$1 step_log[$!]=$log
}
await_all() {
    local pid log status seconds ended failed=()
    while ((${#step_log[@]})); do
        wait -n -p pid "${!step_log[@]}" || true
        log=${step_log[$pid]}
        read -r status seconds <"$log.status"
        echo; echo "== ${step_name[$pid]}"
        cat "$log"
        ended=done
        ((status == 0)) || ended="FAILED with status $status"
        echo "== ${step_name[$pid]}: $ended in ${seconds}s"
        ((status == 0)) || failed+=("${step_name[$pid]}")
        rm -f "$log" "$log.status"
        unset "step_name[$pid]" "step_log[$pid]"
    done
    ((${#failed[@]} == 0)) || { echo "failed: $(printf '%s; ' "${failed[@]}")" >&2; return 1; }
}
