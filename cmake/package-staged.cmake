# Run by cpack on the staged files before it packs them, so that what it packs depends on the
# commit alone, not on the clone's untracked files or the packer's umask.
cmake_policy(VERSION 3.25)
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(CPACK_GENERATOR STREQUAL "DEB")
    # Never the build machine's architecture, which dpkg would give for a build it has no name for.
    if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        message(FATAL_ERROR "no Debian architecture is known for ${CPACK_TARNIVELLE_PROCESSOR} "
            "(${CPACK_TARNIVELLE_POINTER_BITS}-bit): pack the .tar.gz alone with cpack -G TGZ, or set "
            "CPACK_DEBIAN_PACKAGE_ARCHITECTURE when configuring")
    endif()
    # Debian's places: the licence as copyright, the changelog in its own format, and the
    # lintian override that only the package needs.
    set(usr "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}")
    set(doc "${usr}/${CPACK_TARNIVELLE_DOCDIR}")
    file(RENAME "${doc}/LICENSE" "${doc}/copyright")
    # Packing alone reads NEWS.md: a build never depends on it, even mid-way through a version bump.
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
    file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
    file(COPY_FILE "${CPACK_TARNIVELLE_SOURCE_DIR}/cmake/tarnivelle-steps.lintian-overrides"
        "${usr}/share/lintian/overrides/tarnivelle-steps")
    file(CHMOD "${doc}/changelog.gz" "${usr}/share/lintian/overrides/tarnivelle-steps" PERMISSIONS ${file_mode})
endif()

# Folders that everyone may enter, whatever the umask: a root who unpacks the archive leaves them so.
file(CHMOD_RECURSE "${staged}" DIRECTORY_PERMISSIONS ${program_mode})
