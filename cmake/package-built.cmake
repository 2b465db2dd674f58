# Run by cpack on each package it made, before it sums and copies it out: each is made again from
# the staged files, so that its bytes depend on the commit alone. CPack stores a folder's entries
# in the order that the file system lists them, counts a folder's size on disk into a .deb's
# Installed-Size (4096 on ext4, less on tmpfs), and writes the .deb's members with the packer's
# umask. Here entries go in name order, owned by root and dated by SOURCE_DATE_EPOCH (GNU tar, and
# dpkg-deb for the .deb), and dpkg-gencontrol counts the installed size.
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

# The Installed-Size that dpkg-gencontrol counts for the files of the package tree TREE, from a
# scratch source package of its own.
function(installed_size out tree)
    set(scratch "${tree}.gencontrol")
    file(REMOVE_RECURSE "${scratch}")
    set(name "${CPACK_PACKAGE_NAME}")
    file(WRITE "${scratch}/debian/control" "Source: ${name}\nMaintainer: ${CPACK_PACKAGE_CONTACT}\n\n"
        "Package: ${name}\nArchitecture: all\nDescription: -\n -\n")
    file(WRITE "${scratch}/debian/changelog" "${name} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n  * -\n\n"
        " -- ${CPACK_PACKAGE_CONTACT}  Thu, 01 Jan 1970 00:00:00 +0000\n")
    execute_process(COMMAND dpkg-gencontrol -p${name} -P${tree} -O WORKING_DIRECTORY "${scratch}"
        OUTPUT_VARIABLE control RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed OR NOT control MATCHES "\nInstalled-Size: ([0-9]+)\n")
        message(FATAL_ERROR "dpkg-gencontrol could not count the size of ${tree}: ${said}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    file(REMOVE_RECURSE "${scratch}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.tar\\.gz$")
        get_filename_component(top "${staged}" NAME)
        tar_gz("${package}" "${CPACK_TOPLEVEL_DIRECTORY}" "${top}")
    elseif(package MATCHES "\\.zip$")
        tarnivelle_zip("${staged}" "${package}")
    elseif(package MATCHES "\\.deb$")
        # dpkg-deb builds it from a tree of its own: the files, and DEBIAN/ with the control files.
        set(tree "${staged}.tree")
        file(REMOVE_RECURSE "${tree}")
        file(COPY "${staged}/usr" DESTINATION "${tree}")
        installed_size(kib "${tree}")
        file(READ "${staged}/control" control)
        string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
        file(WRITE "${tree}/DEBIAN/control" "${control}")
        file(COPY_FILE "${staged}/md5sums" "${tree}/DEBIAN/md5sums")
        # Written with the packer's umask, as the files are; every entry dated by the commit, as
        # dpkg-deb only brings later dates down to SOURCE_DATE_EPOCH.
        file(CHMOD "${tree}/DEBIAN/control" "${tree}/DEBIAN/md5sums"
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(CHMOD "${tree}" "${tree}/DEBIAN" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
            GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        run("${tree}.dated" find "${tree}" -exec touch -h -d @${epoch} {} +)
        file(REMOVE "${tree}.dated")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${epoch}
            dpkg-deb --root-owner-group -Zgzip -z9 --build "${tree}" "${package}"
            RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE said)
        if(failed)
            message(FATAL_ERROR "dpkg-deb could not build ${package}: ${said}")
        endif()
        file(REMOVE_RECURSE "${tree}")
    endif()
endforeach()
