# Run by cpack's External generator on the files it staged (CPACK_EXTERNAL_PACKAGE_SCRIPT): makes
# each download of this platform once, as cmake/downloads.cmake names them, so that its bytes
# depend on the commit alone. Entries go in name order, owned by root and dated by
# SOURCE_DATE_EPOCH; folders are rwxr-xr-x whatever the umask. The Windows zip holds the files
# alone (Explorer's Extract All makes the folder); the Linux archive holds a folder named for the
# download (GNU tar); the .deb is built by dpkg-deb from a tree of Debian's places, with the
# changelog made from NEWS.md, and dpkg-gencontrol counts its Installed-Size.
cmake_policy(VERSION 3.25)
include("${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/zip.cmake")
include("${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/downloads.cmake")
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(out "${CPACK_TOPLEVEL_DIRECTORY}")
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    string(TIMESTAMP epoch "%s")
endif()
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD_RECURSE "${staged}" DIRECTORY_PERMISSIONS ${program_mode})

# This platform's downloads, from its row of cmake/platforms.
tarnivelle_downloads(rows "${CPACK_PACKAGE_VERSION}")
list(FILTER rows INCLUDE REGEX "^${CPACK_SYSTEM_NAME} ")
if(NOT rows)
    message(FATAL_ERROR "cmake/platforms has no row ${CPACK_SYSTEM_NAME}, so no download has a name: add its row")
endif()
string(REPLACE " " ";" downloads "${rows}")
list(POP_FRONT downloads)

# Runs the command given, its standard output into the file OUTPUT; stops naming OUTPUT on failure.
function(run output)
    execute_process(COMMAND ${ARGN} OUTPUT_FILE "${output}" RESULT_VARIABLE failed ERROR_VARIABLE said)
    if(failed)
        message(FATAL_ERROR "cannot write ${output}: ${said}")
    endif()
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

# The .deb PACKAGE: the staged files under usr/, in Debian's places, and DEBIAN/ with the control
# file and the files' sums.
function(debian_package package)
    set(tree "${out}/deb")
    file(REMOVE_RECURSE "${tree}")
    file(MAKE_DIRECTORY "${tree}/usr")
    file(COPY "${staged}/" DESTINATION "${tree}/usr")
    # The licence as copyright, the changelog in Debian's format, and the lintian override that
    # only the package needs. Packing alone reads NEWS.md: a build never depends on it.
    set(doc "${tree}/usr/${CPACK_TARNIVELLE_DOCDIR}")
    file(RENAME "${doc}/LICENSE" "${doc}/copyright")
    set(NEWS "${CPACK_TARNIVELLE_SOURCE_DIR}/NEWS.md")
    set(OUT "${doc}/changelog")
    set(PACKAGE "${CPACK_PACKAGE_NAME}")
    set(VERSION "${CPACK_PACKAGE_VERSION}")
    set(CONTACT "${CPACK_PACKAGE_CONTACT}")
    include("${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/debian-changelog.cmake")
    execute_process(COMMAND "${CPACK_TARNIVELLE_GZIP}" -9n "${doc}/changelog" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress the package's changelog (${failed})")
    endif()
    file(REMOVE "${doc}/NEWS.md")
    set(overrides "${tree}/usr/share/lintian/overrides")
    file(MAKE_DIRECTORY "${overrides}")
    file(COPY_FILE "${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/tarnivelle-steps.lintian-overrides"
        "${overrides}/${CPACK_PACKAGE_NAME}")
    file(CHMOD "${doc}/changelog.gz" "${overrides}/${CPACK_PACKAGE_NAME}" PERMISSIONS ${file_mode})
    file(CHMOD_RECURSE "${tree}" DIRECTORY_PERMISSIONS ${program_mode})

    installed_size(kib "${tree}")
    string(REPLACE "\n" "\n " description "${CPACK_PACKAGE_DESCRIPTION}")
    file(WRITE "${tree}/DEBIAN/control" "Architecture: ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}\n"
        "Description: ${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n ${description}\n"
        "Maintainer: ${CPACK_PACKAGE_CONTACT}\nPackage: ${CPACK_PACKAGE_NAME}\nPriority: optional\n"
        "Section: ${CPACK_DEBIAN_PACKAGE_SECTION}\nVersion: ${CPACK_PACKAGE_VERSION}\nInstalled-Size: ${kib}\n\n")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
    set(sums "")
    foreach(file IN LISTS files)
        file(MD5 "${tree}/${file}" sum)
        string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
    file(CHMOD "${tree}/DEBIAN/control" "${tree}/DEBIAN/md5sums" PERMISSIONS ${file_mode})
    file(CHMOD "${tree}" "${tree}/DEBIAN" PERMISSIONS ${program_mode})
    # Every entry dated by the commit, as dpkg-deb only brings later dates down to SOURCE_DATE_EPOCH.
    run("${tree}.dated" find "${tree}" -exec touch -h -d @${epoch} {} +)
    file(REMOVE "${tree}.dated")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${epoch}
        dpkg-deb --root-owner-group -Zgzip -z9 --build "${tree}" "${package}"
        RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE said)
    if(failed)
        message(FATAL_ERROR "dpkg-deb could not build ${package}: ${said}")
    endif()
    file(REMOVE_RECURSE "${tree}")
endfunction()

set(CPACK_EXTERNAL_BUILT_PACKAGES "")
foreach(download IN LISTS downloads)
    set(package "${out}/${download}")
    if(download MATCHES "\\.zip$")
        tarnivelle_zip("${staged}" "${package}")
    elseif(download MATCHES "\\.tar\\.gz$")
        get_filename_component(top "${staged}" NAME)
        run("${package}" tar --sort=name --format=ustar --owner=root:0 --group=root:0 --mtime=@${epoch}
            -C "${out}" -cf - "${top}" COMMAND "${CPACK_TARNIVELLE_GZIP}" -9n)
    elseif(download MATCHES "\\.deb$")
        debian_package("${package}")
    endif()
    list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES "${package}")
endforeach()
