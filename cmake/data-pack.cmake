# Makes the ready data pack OUT/NAME.zip, with its checksum, from pack/, the licence and the step
# files that PROGRAM writes; a file.in of pack/ ships as file (cmake/pack-files.cmake). Releases
# before 1.21 read the folders function/ and tags/function/ as functions/ and tags/functions/, so
# the pack holds both; a file of pack/'s own functions/ is for those releases alone. Files are 0644, entries in name order and dated by the commit, with the
# packer's user and group: run it under fakeroot for root's, as the release does.
# Usage: cmake -DSOURCE_DIR=... -DPROGRAM=... -DOUT=folder -DNAME=... -P data-pack.cmake
cmake_policy(VERSION 3.25)
set(stage "${OUT}/data-pack")
file(REMOVE_RECURSE "${stage}")
file(COPY "${SOURCE_DIR}/pack/" DESTINATION "${stage}")
file(COPY "${SOURCE_DIR}/LICENSE" DESTINATION "${stage}")
# A file.in ships as file, with the facts it names filled in.
include("${SOURCE_DIR}/cmake/pack-files.cmake")
file(GLOB_RECURSE templates RELATIVE "${stage}" "${stage}/*.in")
foreach(template IN LISTS templates)
    string(REGEX REPLACE "\\.in$" "" path "${template}")
    tarnivelle_pack_text(text "${path}")
    file(WRITE "${stage}/${path}" "${text}")
    file(REMOVE "${stage}/${template}")
endforeach()
# The fourteen particle functions share one text.
set(particle "${stage}/data/zelk/function/tarnivelle/particle")
foreach(step RANGE 1 13)
    file(COPY_FILE "${particle}/0.mcfunction" "${particle}/${step}.mcfunction")
endforeach()
file(GLOB function_folders LIST_DIRECTORIES true "${stage}/data/*/function" "${stage}/data/*/tags/function")
foreach(folder IN LISTS function_folders)
    file(COPY "${folder}/" DESTINATION "${folder}s")
endforeach()
# A file that pack/ holds in functions/ is the older releases' own: it stays as it is.
file(GLOB older_folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/pack" "${SOURCE_DIR}/pack/data/*/functions")
foreach(folder IN LISTS older_folders)
    file(COPY "${SOURCE_DIR}/pack/${folder}/" DESTINATION "${stage}/${folder}")
endforeach()
foreach(folder function functions)
    execute_process(COMMAND "${PROGRAM}" WORKING_DIRECTORY "${stage}/data/zelk/${folder}/tarnivelle"
        RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed OR said)
        message(FATAL_ERROR "${PROGRAM} did not write the step files into data/zelk/${folder}/tarnivelle "
            "(status ${failed}): ${said}")
    endif()
endforeach()
file(CHMOD_RECURSE "${stage}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(tarnivelle_source_dir "${SOURCE_DIR}")
include("${SOURCE_DIR}/cmake/source-date-epoch.cmake")
set(archive "${OUT}/${NAME}.zip")
include("${SOURCE_DIR}/cmake/zip.cmake")
tarnivelle_zip("${stage}" "${archive}")
file(SHA256 "${archive}" sum)
file(WRITE "${archive}.sha256" "${sum}  ${NAME}.zip\n")
message(STATUS "data pack: ${archive}")
