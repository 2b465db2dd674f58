# Run by cpack on each package it made, before it sums and copies it out: each is made again from
# the staged files, so that its bytes depend on the commit alone. CPack stores a folder's entries
# in the order that the file system lists them, counts a folder's size on disk into a .deb's
# Installed-Size (4096 on ext4, less on tmpfs), and writes the .deb's members with the packer's
# umask. Here entries go in name order, owned by root and dated by SOURCE_DATE_EPOCH, the size is
# counted as dpkg-gencontrol counts it (deb-substvars(5)), and every member is 0644.
cmake_policy(VERSION 3.25)
include("${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/zip.cmake")
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    string(TIMESTAMP epoch "%s")
endif()

# Runs the command given, its standard output into the file OUTPUT; stops naming OUTPUT on failure.
function(run output)
    execute_process(COMMAND ${ARGN} OUTPUT_FILE "${output}" RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed)
        message(FATAL_ERROR "cannot write ${output}: ${said}")
    endif()
endfunction()

# The gzipped tar ARCHIVE of the entries NAMES... of the folder FROM, folders and all.
function(tar_gz archive from)
    run("${archive}"
        tar --sort=name --format=ustar --owner=root:0 --group=root:0 --mtime=@${epoch} -C "${from}" -cf - ${ARGN}
        COMMAND "${CPACK_TARNIVELLE_GZIP}" -9n)
endfunction()

# The ar archive ARCHIVE, as dpkg reads a .deb, of the files MEMBERS..., each 0644 and owned by 0.
function(ar_archive archive)
    set(pieces "${archive}.pieces")
    file(REMOVE_RECURSE "${pieces}")
    file(WRITE "${pieces}/magic" "!<arch>\n")
    file(WRITE "${pieces}/pad" "\n")
    set(parts "${pieces}/magic")
    foreach(member IN LISTS ARGN)
        get_filename_component(name "${member}" NAME)
        file(SIZE "${member}" size)
        # A 60-byte header: name 16, date 12, owner 6, group 6, mode 8, size 10, then "`\n".
        set(header "")
        foreach(field_width IN ITEMS "${name}|16" "${epoch}|12" "0|6" "0|6" "100644|8" "${size}|10")
            string(REPLACE "|" ";" field_width "${field_width}")
            list(GET field_width 0 field)
            list(GET field_width 1 width)
            string(LENGTH "${field}" length)
            math(EXPR spaces "${width} - ${length}")
            string(REPEAT " " ${spaces} padding)
            string(APPEND header "${field}${padding}")
        endforeach()
        file(WRITE "${pieces}/${name}.header" "${header}`\n")
        list(APPEND parts "${pieces}/${name}.header" "${member}")
        # Each member's data is padded to an even length.
        math(EXPR odd "${size} % 2")
        if(odd)
            list(APPEND parts "${pieces}/pad")
        endif()
    endforeach()
    run("${archive}" cat ${parts})
    file(REMOVE_RECURSE "${pieces}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.tar\\.gz$")
        get_filename_component(top "${staged}" NAME)
        tar_gz("${package}" "${CPACK_TOPLEVEL_DIRECTORY}" "${top}")
    elseif(package MATCHES "\\.zip$")
        tarnivelle_zip("${staged}" "${package}")
    elseif(package MATCHES "\\.deb$")
        # The installed files: each regular file in KiB, rounded up, and 1 KiB for each other entry.
        file(GLOB_RECURSE entries LIST_DIRECTORIES true "${staged}/usr/*")
        set(kib 0)
        foreach(entry IN LISTS entries)
            if(IS_DIRECTORY "${entry}" OR IS_SYMLINK "${entry}")
                math(EXPR kib "${kib} + 1")
            else()
                file(SIZE "${entry}" size)
                math(EXPR kib "${kib} + (${size} + 1023) / 1024")
            endif()
        endforeach()
        file(READ "${staged}/control" control)
        string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
        file(WRITE "${staged}/control" "${control}")
        # Written with the packer's umask, as the members are.
        file(CHMOD "${staged}/control" "${staged}/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        tar_gz("${staged}/control.tar.gz" "${staged}" ./md5sums ./control)
        ar_archive("${package}" "${staged}/debian-binary" "${staged}/control.tar.gz" "${staged}/data.tar.gz")
    endif()
endforeach()
