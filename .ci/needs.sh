# Sourced by .ci/run, .ci/release and .ci/readme-walk: the project's version, the Debian packages and the locale that they need, and
# need_packages, which installs what is missing as root and, for anyone else, names it and fails.

# What the release needs: the native and cross compilers, GoogleTest, QEMU and Wine to run the
# tests, the tools that the failure tests use, and fakeroot for packing. QEMU's user-mode
# emulators are qemu-user-static on Debian 12 and qemu-user on 13; either name will do.
release_packages=(cmake make g++ git libgtest-dev googletest util-linux strace locales fakeroot
                  g++-mingw-w64-x86-64 wine wine64 g++-aarch64-linux-gnu g++-arm-linux-gnueabihf unzip)
# What CI adds: the linters, man to find the manual page, and mmdebstrap to make a fresh Debian.
ci_packages=(clang-tidy cppcheck lintian mandoc groff-base man-db mmdebstrap)

# The project's version, from project() in CMakeLists.txt.
project_version() { sed -n 's/^project(tarnivelle-steps VERSION \([^ ]*\).*/\1/p' CMakeLists.txt; }

# Prints the path of the first of the commands named that is installed.
first_command() { for name; do command -v "$name" && return; done; return 1; }

# Installs the packages named that are missing, and the locale de_DE.UTF-8 that the tests of a
# decimal comma use; as an ordinary user, lists what is missing, with the commands, and fails.
need_packages() {
    local packages=("$@") missing=() p
    if ! first_command qemu-aarch64-static qemu-aarch64 >/dev/null || ! first_command qemu-arm-static qemu-arm >/dev/null; then
        # shellcheck disable=SC1091
        . /etc/os-release
        if [[ ${VERSION_ID:-} == 12 ]]; then packages+=(qemu-user-static); else packages+=(qemu-user); fi
    fi
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    local no_locale=
    locale -a 2>/dev/null | grep -qx 'de_DE.utf8' || no_locale=1
    if [[ $(id -u) != 0 ]]; then
        ((${#missing[@]})) && echo "missing Debian packages: sudo apt-get install ${missing[*]}" >&2
        [[ -n $no_locale ]] && echo "missing the locale de_DE.UTF-8: sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
        if ((${#missing[@]})) || [[ -n $no_locale ]]; then return 1; fi
        return 0
    fi
    if ((${#missing[@]})); then
        echo "installing: ${missing[*]}"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    fi
    if [[ -n $no_locale ]]; then
        echo "generating the locale de_DE.UTF-8"
        localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
}

# A temporary folder of this run's own, which everyone may enter (the tests run the program as
# the user nobody), and which goes when the run ends: lintian leaves files in TMPDIR. Debian's
# Wine keeps its server's files in TMPDIR/wine-XXXXXX, but Debian 13's aborts ("free(): invalid
# pointer") whenever TMPDIR is set, so Wine runs without it (the windows preset's emulator starts
# it with env -u TMPDIR), in /tmp, and end_run removes the folders that this run's Wine made there.
private_tmpdir() {
    run_tmp=$(mktemp -d)
    chmod 755 "$run_tmp"
    touch "$run_tmp/started"
    export TMPDIR=$run_tmp
}
# Stops the Wine server of the Windows build in the source folder $1, and removes what this run
# left in the temporary folders.
end_run() {
    env -u TMPDIR WINEPREFIX="$1/build/windows/wineprefix" wineserver -k 2>/dev/null || true
    find /tmp -maxdepth 1 -name 'wine-*' -user "$(id -u)" -newer "$run_tmp/started" -exec rm -rf {} + 2>/dev/null || true
    rm -rf "$run_tmp"
}
