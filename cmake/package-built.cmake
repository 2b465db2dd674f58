# Run by cpack on the packages it made, before it copies them out: a .deb is an ar archive whose
# members CPack writes with the packer's umask (0600 under umask 077), so each member's mode
# field is set to 0644, in place, for the same bytes under any umask.
cmake_policy(VERSION 3.25)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    # After the 8-byte magic, each member has a 60-byte header: the mode is 8 characters at 40,
    # the size 10 characters at 48, and the data is padded to an even length.
    set(mode_field "${CPACK_TOPLEVEL_DIRECTORY}/ar-mode")
    file(WRITE "${mode_field}" "100644  ")
    file(SIZE "${package}" total)
    set(offset 8)
    while(offset LESS total)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 size)
        string(STRIP "${size}" size)
        math(EXPR mode_offset "${offset} + 40")
        execute_process(COMMAND dd "if=${mode_field}" "of=${package}" bs=1 seek=${mode_offset} conv=notrunc status=none
            RESULT_VARIABLE dd_failed)
        if(dd_failed)
            message(FATAL_ERROR "cannot set the member modes of ${package} (dd: ${dd_failed})")
        endif()
        math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
    file(REMOVE "${mode_field}")
endforeach()
