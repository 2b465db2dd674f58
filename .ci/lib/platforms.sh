# Sourced by the CI scripts: the platforms of a release, one row each in cmake/platforms, which
# CMakeLists.txt reads too, and the file names of the release's downloads, which
# cmake/downloads.cmake makes (through cmake/facts.cmake). Needs .ci/lib/facts.sh.

# The rows: the name in the downloads, the presets' name, the Debian architecture ("-": a zip, no
# .deb), the machine as the README names it, and the Debian packages that the platform needs.
mapfile -t platforms < <(grep '^[a-z]' "${BASH_SOURCE[0]%/*}/../../cmake/platforms")
# download FOR VERSION: the file names of the downloads FOR (a platform's name, data-pack or source).
download() {
    local name files
    while read -r name files; do
        if [[ $name == "$1" ]]; then echo "$files"; fi
    done < <(fact downloads "" "$2")
}
# downloads_of ROW VERSION: the file names of the downloads of the platform in ROW.
downloads_of() { download "${1%% *}" "$2"; }
# data_pack_of VERSION and source_archive_of VERSION: the downloads for any machine.
data_pack_of() { download data-pack "$1"; }
source_archive_of() { download source "$1"; }
