# Included by the scripts that pack: sets SOURCE_DATE_EPOCH, unless set already, to the time of the
# commit in tarnivelle_source_dir, so that two packings of one commit give the same bytes. An
# unpacked source archive, without git, has the time in cmake/commit-time.
file(READ "${tarnivelle_source_dir}/cmake/commit-time" stamped_time)
string(STRIP "${stamped_time}" stamped_time)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND stamped_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${stamped_time}")
elseif(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY "${tarnivelle_source_dir}"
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
        message(WARNING "cannot read the commit's time from ${tarnivelle_source_dir} (git: ${git_error}): "
            "the archive entries get the current time, so this archive will not match another build's. "
            "Set SOURCE_DATE_EPOCH to pack with a fixed time.")
    endif()
endif()
