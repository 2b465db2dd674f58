# tarnivelle_zip(FOLDER ARCHIVE) writes the zip ARCHIVE of the files in FOLDER, in name order
# (GLOB sorts; a folder given to tar would be read in the file system's order), without folder
# entries. Entries keep the files' modes and are dated by SOURCE_DATE_EPOCH; zip stores local
# times, so it is written in UTC.
function(tarnivelle_zip folder archive)
    file(GLOB_RECURSE files RELATIVE "${folder}" "${folder}/*")
    list(JOIN files "\n" listed)
    set(list_file "${archive}.files")
    file(WRITE "${list_file}" "${listed}\n")
    file(REMOVE "${archive}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CMAKE_COMMAND} -E tar cf "${archive}" --format=zip
            "--files-from=${list_file}"
        WORKING_DIRECTORY "${folder}" RESULT_VARIABLE failed)
    file(REMOVE "${list_file}")
    if(failed)
        message(FATAL_ERROR "cannot write ${archive}")
    endif()
endfunction()
