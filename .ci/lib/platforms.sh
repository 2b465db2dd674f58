# Sourced by the CI scripts: the platforms of a release, one row each in cmake/platforms, which
# CMakeLists.txt reads too, and the file names of the release's downloads.

# The rows: the name in the downloads, the presets' name, the Debian architecture ("-": a zip, no .deb),
# and the Debian packages that the platform needs.
mapfile -t platforms < <(grep '^[a-z]' "${BASH_SOURCE[0]%/*}/../../cmake/platforms")
# downloads_of ROW VERSION: the file names of the downloads of the platform in ROW.
downloads_of() {
    local name deb
    read -r name _ deb _ <<<"$1"
    if [[ $deb == - ]]; then echo "tarnivelle-steps-$2-$name.zip"
    else echo "tarnivelle-steps-$2-$name.tar.gz tarnivelle-steps_$2_$deb.deb"; fi
}
# data_pack_of VERSION and source_archive_of VERSION: the downloads for any machine.
data_pack_of() { echo "tarnivelle-steps-$1-data-pack.zip"; }
source_archive_of() { echo "tarnivelle-steps-$1-source.tar.gz"; }
