# Read by cpack before it packs anything (CPACK_PROJECT_CONFIG_FILE): refuses CPack's own source
# packing, which would pack the working tree, and stamps every archive entry with the time of the
# commit being packed (source-date-epoch.cmake).
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
    message(FATAL_ERROR "cpack would pack the working tree: the source archive is the commit, made by "
        "cmake --workflow --preset package-source (or the build target source-archive)")
endif()
set(tarnivelle_source_dir "${CPACK_TARNIVELLE_SOURCE_DIR}")
include("${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/source-date-epoch.cmake")
