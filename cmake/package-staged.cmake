# Run by cpack on the staged files before it packs them, so that what it packs depends on the
# commit alone, not on the clone's untracked files or the packer's umask.
cmake_policy(VERSION 3.25)
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
    # The source archive: the files that git tracks, with git's modes, and the time of the commit
    # in cmake/commit-time for packing from the unpacked folder, where there is no git.
    execute_process(COMMAND git -c core.quotePath=false ls-files --stage
        WORKING_DIRECTORY "${CPACK_TARNIVELLE_SOURCE_DIR}"
        OUTPUT_VARIABLE index RESULT_VARIABLE git_failed ERROR_VARIABLE git_error)
    if(git_failed)
        string(REGEX REPLACE "\n.*" "" git_error "${git_error}")
        message(WARNING "cannot list the files that git tracks (git: ${git_error}): the source archive "
            "holds every file of ${CPACK_TARNIVELLE_SOURCE_DIR} but build/, with the modes they have")
    else()
        string(REGEX MATCHALL "[0-9]+ [0-9a-f]+ [0-9]+\t[^\n]+" entries "${index}")
        set(tracked "")
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "^[0-9]+ [0-9a-f]+ [0-9]+\t" "" path "${entry}")
            list(APPEND tracked "${path}")
            if(EXISTS "${staged}/${path}")
                if(entry MATCHES "^100755")
                    file(CHMOD "${staged}/${path}" PERMISSIONS ${program_mode})
                else()
                    file(CHMOD "${staged}/${path}" PERMISSIONS ${file_mode})
                endif()
            endif()
        endforeach()
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
        foreach(path IN LISTS files)
            if(NOT path IN_LIST tracked)
                file(REMOVE "${staged}/${path}")
            endif()
        endforeach()
        # Folders left empty, deepest first.
        file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${staged}" "${staged}/*")
        list(SORT folders ORDER DESCENDING)
        foreach(path IN LISTS folders)
            file(GLOB entries_left "${staged}/${path}/*")
            if(IS_DIRECTORY "${staged}/${path}" AND NOT entries_left)
                file(REMOVE "${staged}/${path}")
            endif()
        endforeach()
    endif()
    if(DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS "${staged}/cmake/commit-time")
        file(WRITE "${staged}/cmake/commit-time" "$ENV{SOURCE_DATE_EPOCH}\n")
    endif()
elseif(CPACK_GENERATOR STREQUAL "DEB")
    # Debian's places: the licence as copyright, the changelog in its own format, and the
    # lintian override that only the package needs.
    set(usr "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}")
    set(doc "${usr}/${CPACK_TARNIVELLE_DOCDIR}")
    file(RENAME "${doc}/LICENSE" "${doc}/copyright")
    file(REMOVE "${doc}/NEWS.md")
    file(COPY_FILE "${CPACK_TARNIVELLE_BINARY_DIR}/changelog.gz" "${doc}/changelog.gz")
    file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
    file(COPY_FILE "${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/tarnivelle-steps.lintian-overrides"
        "${usr}/share/lintian/overrides/tarnivelle-steps")
    file(CHMOD "${doc}/changelog.gz" "${usr}/share/lintian/overrides/tarnivelle-steps" PERMISSIONS ${file_mode})
endif()

# Folders that everyone may enter, whatever the umask: a root who unpacks the archive leaves them so.
file(CHMOD_RECURSE "${staged}" DIRECTORY_PERMISSIONS ${program_mode})
