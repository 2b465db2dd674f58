# The one reader of NEWS.md's entry headings, "## VERSION (YYYY-MM-DD)" with a real date, or
# "## Unreleased" on top for the changes since the last release, which the Debian changelog, the
# manual page and the release's checks share. The calendar is date's.
# tarnivelle_news_heading(LINE NUMBER VERSION_VAR DATE_VAR) sets VERSION_VAR and DATE_VAR
# (YYYY-MM-DD) from a heading, VERSION_VAR to "Unreleased" and DATE_VAR to "" from "## Unreleased";
# from any other line it sets VERSION_VAR to "". For a line that starts with "## " and is not such
# a heading, it sets tarnivelle_news_error to the reason, naming NEWS and the line NUMBER;
# otherwise to "".
function(tarnivelle_news_heading line number version_var date_var)
    set(${version_var} "" PARENT_SCOPE)
    set(tarnivelle_news_error "" PARENT_SCOPE)
    if(NOT line MATCHES "^## ")
        return()
    endif()
    if(line STREQUAL "## Unreleased")
        set(${version_var} Unreleased PARENT_SCOPE)
        set(${date_var} "" PARENT_SCOPE)
        return()
    endif()
    set(rule "an entry starts \"## VERSION (YYYY-MM-DD)\", with a real date, or is \"## Unreleased\"")
    if(NOT line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        set(tarnivelle_news_error "${NEWS}:${number}: ${rule}: ${line}" PARENT_SCOPE)
        return()
    endif()
    set(version ${CMAKE_MATCH_1})
    set(date ${CMAKE_MATCH_2})
    tarnivelle_date(checked "${date}" +%F)
    if(NOT checked STREQUAL date)
        set(tarnivelle_news_error "${NEWS}:${number}: ${rule}, and ${date} is none: ${line}" PARENT_SCOPE)
        return()
    endif()
    set(${version_var} ${version} PARENT_SCOPE)
    set(${date_var} ${date} PARENT_SCOPE)
endfunction()

# tarnivelle_date(OUT DATE FORMAT): the date DATE (YYYY-MM-DD) in date's FORMAT, in English, or ""
# if it is no date.
function(tarnivelle_date out date format)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C date -u -d "${date}" "${format}"
        OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(text "")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# tarnivelle_newest_news(VERSION_VAR DATE_VAR): the version and date of the newest released entry
# of the file NEWS, and tarnivelle_news_unreleased TRUE if "## Unreleased" stands above it; on a
# heading that is not one, or an Unreleased below the top, VERSION_VAR is "" and
# tarnivelle_news_error says why.
function(tarnivelle_newest_news version_var date_var)
    file(STRINGS "${NEWS}" lines)
    set(number 0)
    set(version "")
    set(date "")
    set(unreleased FALSE)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        tarnivelle_news_heading("${line}" ${number} version date)
        if(version STREQUAL "Unreleased" AND NOT unreleased)
            set(unreleased TRUE)
            set(version "")
        elseif(version STREQUAL "Unreleased")
            set(tarnivelle_news_error "${NEWS}:${number}: \"## Unreleased\" stands once, on top")
        endif()
        if(tarnivelle_news_error OR version)
            break()
        endif()
    endforeach()
    set(tarnivelle_news_unreleased ${unreleased} PARENT_SCOPE)
    if(NOT version AND NOT tarnivelle_news_error)
        set(tarnivelle_news_error "${NEWS}: no entry \"## VERSION (YYYY-MM-DD)\"")
    endif()
    set(tarnivelle_news_error "${tarnivelle_news_error}" PARENT_SCOPE)
    set(${version_var} "${version}" PARENT_SCOPE)
    set(${date_var} "${date}" PARENT_SCOPE)
endfunction()
