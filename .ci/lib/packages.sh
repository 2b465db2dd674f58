# Sourced by the CI scripts: the Debian packages that a release and CI need, and their install.
# Needs .ci/lib/platforms.sh and .ci/lib/facts.sh.

# What every release needs besides: GoogleTest, the tools that the failure tests use, fakeroot
# for packing, unzip to look into the zip, dpkg-architecture to check each platform's compiler, and
# Node.js with npm for the data pack's check (tests/data-pack).
release_packages=(cmake make git libgtest-dev googletest util-linux strace locales fakeroot unzip dpkg-dev nodejs npm)
# and each platform's own, from its row.
for platform in "${platforms[@]}"; do read -ra row <<<"$platform" && release_packages+=("${row[@]:4}"); done
# What CI adds: the linters, man to find the manual page, and mmdebstrap to make a fresh Debian,
# with mount for its /proc.
ci_packages=(clang-tidy cppcheck lintian mandoc groff-base man-db mmdebstrap mount)
# Installs the packages named that are missing, then the locale with a decimal comma that the tests
# need (cmake/comma-locale.cmake), unless one is there; as an ordinary user, lists what is missing,
# with the commands, and fails. QEMU's user-mode emulators are the package
# qemu-user-static on Debian 12 and qemu-user on 13. A node and an npm on the PATH, from Debian
# or not, do for the packages nodejs and npm.
need_packages() {
    local packages=() missing=() p locale_command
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
    if [[ $(id -u) != 0 ]]; then
        ((${#missing[@]} == 0)) || { echo "missing Debian packages: sudo apt-get install ${missing[*]}" >&2; return 1; }
    elif ((${#missing[@]})); then
        echo "installing: ${missing[*]}"
        local started=$SECONDS
        apt-get update -q
        # What they recommend is left out, and dpkg unpacks without a sync after each file.
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            -o Dpkg::Options::=--force-unsafe-io "${missing[@]}"
        echo "installed in $((SECONDS - started))s"
    fi
    [[ -z $(fact comma-locale) ]] || return 0
    mapfile -t locale_command < <(fact comma-locale-command)
    if [[ $(id -u) != 0 ]]; then
        echo "missing a locale with a decimal comma: sudo ${locale_command[*]}" >&2
        return 1
    fi
    echo "generating a locale with a decimal comma: ${locale_command[*]}"
    "${locale_command[@]}"
}
