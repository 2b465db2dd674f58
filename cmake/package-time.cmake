# Read by cpack: stamps every archive entry with the time of the commit being packed, so that
# two builds of the same commit give the same archive bytes. SOURCE_DATE_EPOCH, if set, wins;
# an unpacked source archive, without git, has the time in cmake/commit-time.
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
    message(FATAL_ERROR "cpack would pack the working tree: the source archive is the commit, made by "
        "cmake --workflow --preset package-source (or the build target source-archive)")
endif()
file(READ "${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/commit-time" stamped_time)
string(STRIP "${stamped_time}" stamped_time)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND stamped_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${stamped_time}")
elseif(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY "${CPACK_TARNIVELLE_SOURCE_DIR}"
        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_failed ERROR_VARIABLE git_error ERROR_STRIP_TRAILING_WHITESPACE)
    if(NOT git_failed AND commit_time)
        set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    else()
        # git's first line says why ("detected dubious ownership", "not a git repository").
        string(REGEX REPLACE "\n.*" "" git_error "${git_error}")
        if(NOT git_error)
            set(git_error "${git_failed}")
        endif()
        message(WARNING "cannot read the commit's time from ${CPACK_TARNIVELLE_SOURCE_DIR} (git: ${git_error}): "
            "the archive entries get the current time, so this archive will not match another build's. "
            "Set SOURCE_DATE_EPOCH to pack with a fixed time.")
    endif()
endif()
