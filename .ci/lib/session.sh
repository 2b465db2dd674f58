# Sourced by .ci/run and .ci/release: the start and the end of a run.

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
