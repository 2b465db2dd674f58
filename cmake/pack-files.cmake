# The facts the data pack's files and the docs take from their homes, and the text that a file of
# pack/ ships with. A file whose name ends in .in ships without it, with @NAME@ filled in:
#   @TARNIVELLE_VERSION@      the version (cmake/project-version.cmake)
#   @TARNIVELLE_DATA_PACK@    the data pack's zip (cmake/downloads.cmake)
#   @TARNIVELLE_OLDEST_FORMAT@, @TARNIVELLE_NEWEST_FORMAT@
#                             the pack formats of the first and last rows of cmake/game-releases
#   @TARNIVELLE_SINGLE_FORMAT@
#                             the format of the last release before 1.20.2, which read pack_format alone
#   @TARNIVELLE_OVERLAY_LOW@, @TARNIVELLE_OVERLAY_HIGH@
#                             the formats from 1.20.2, the first release with overlays, to the last
#                             that reads the older folders (functions/)
# Usage: include() it; tarnivelle_pack_text(OUT PATH) sets OUT to the shipped text of pack/PATH
# (PATH as it ships, without .in).
get_filename_component(tarnivelle_top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${tarnivelle_top}/cmake/project-version.cmake")
include("${tarnivelle_top}/cmake/downloads.cmake")
set(TARNIVELLE_VERSION "${tarnivelle_version}")
tarnivelle_data_pack(TARNIVELLE_DATA_PACK "${tarnivelle_version}")
# The rows of cmake/game-releases, as lists of their columns.
file(STRINGS "${tarnivelle_top}/cmake/game-releases" tarnivelle_game_rows REGEX "^[0-9]")
set(tarnivelle_game_releases "")
set(tarnivelle_game_formats "")
set(overlays FALSE)
foreach(row IN LISTS tarnivelle_game_rows)
    string(REGEX MATCH "^([^ ]+) +([0-9]+) +([^ ]+) " _ "${row}")
    list(APPEND tarnivelle_game_releases "${CMAKE_MATCH_1}")
    list(APPEND tarnivelle_game_formats "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 VERSION_EQUAL 1.20.2)
        set(overlays TRUE)
        set(TARNIVELLE_OVERLAY_LOW "${CMAKE_MATCH_2}")
    endif()
    if(NOT overlays)
        set(TARNIVELLE_SINGLE_FORMAT "${CMAKE_MATCH_2}")
    elseif(CMAKE_MATCH_3 STREQUAL "functions")
        set(TARNIVELLE_OVERLAY_HIGH "${CMAKE_MATCH_2}")
    endif()
endforeach()
list(GET tarnivelle_game_releases 0 TARNIVELLE_OLDEST_RELEASE)
list(GET tarnivelle_game_releases -1 TARNIVELLE_NEWEST_RELEASE)
list(GET tarnivelle_game_formats 0 TARNIVELLE_OLDEST_FORMAT)
list(GET tarnivelle_game_formats -1 TARNIVELLE_NEWEST_FORMAT)

function(tarnivelle_pack_text out path)
    set(file "${tarnivelle_top}/pack/${path}")
    if(EXISTS "${file}.in")
        file(READ "${file}.in" text)
        string(CONFIGURE "${text}" text @ONLY)
    else()
        file(READ "${file}" text)
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
