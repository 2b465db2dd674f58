# Writes the source archive of the commit at HEAD, never of the working tree, with git archive:
# one top folder, files 0644 or 0755, cmake/commit-time filled in (export-subst), entries owned
# by root and dated by the commit. Then its checksum, in the form sha256sum -c reads.
# Usage: cmake -DSOURCE_DIR=... -DOUT=folder -DNAME=tarnivelle-steps-x.y.z-source -P source-archive.cmake
cmake_policy(VERSION 3.25)
find_program(GIT git)
if(NOT GIT)
    message(FATAL_ERROR "the source archive is made by git archive, and git is not installed")
endif()
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --verify -q HEAD
    OUTPUT_QUIET RESULT_VARIABLE no_commit ERROR_VARIABLE git_error)
if(no_commit)
    string(REGEX REPLACE "\n.*" "" git_error "${git_error}")
    message(FATAL_ERROR "the source archive is made from a commit, and ${SOURCE_DIR} has none "
        "(git: ${git_error}): pack it from a git clone")
endif()
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changed)
if(changed)
    message(WARNING "uncommitted changes are not in the source archive, which holds the commit at HEAD:\n${changed}")
endif()
set(archive "${OUT}/${NAME}.tar.gz")
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" -c tar.umask=022 archive --format=tar.gz
        "--prefix=${NAME}/" -o "${archive}" HEAD
    RESULT_VARIABLE git_failed ERROR_VARIABLE git_error)
if(git_failed)
    message(FATAL_ERROR "git archive could not write ${archive}: ${git_error}")
endif()
file(SHA256 "${archive}" sum)
file(WRITE "${archive}.sha256" "${sum}  ${NAME}.tar.gz\n")
message(STATUS "source archive: ${archive}")
