# The locales whose decimal separator may be a comma, of which the tests of the pitches take the
# first installed, and the command that makes the first one, which CI runs and the README gives.
set(tarnivelle_comma_locales de_DE.UTF-8 fr_FR.UTF-8 es_ES.UTF-8 it_IT.UTF-8 nl_NL.UTF-8 ru_RU.UTF-8)
set(tarnivelle_comma_locale_command localedef -i de_DE -f UTF-8 de_DE.UTF-8)

# tarnivelle_comma_locale(VAR) sets VAR to the first of them whose decimal point is a comma on this
# Linux host, or to "".
function(tarnivelle_comma_locale var)
    set(${var} "" PARENT_SCOPE)
    if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()
    foreach(name IN LISTS tarnivelle_comma_locales)
        execute_process(COMMAND env LC_ALL=${name} locale decimal_point
            OUTPUT_VARIABLE point OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(point STREQUAL ",")
            set(${var} ${name} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()
