# Writes the Debian changelog of the package from NEWS.md, whose entries read
# "## VERSION (YYYY-MM-DD)" followed by a list of "- " items, each continued on lines indented
# by two spaces (cmake/news.cmake reads the headings). Anything but a "## " line may stand before
# the first entry; within an entry, another line stops the conversion, so that nothing is dropped
# unseen.
# Usage: include() it with these set, or
#   cmake -DNEWS=NEWS.md -DOUT=changelog -DPACKAGE=name -DVERSION=x.y.z -DCONTACT="Name <address>" \
#       -P debian-changelog.cmake
include("${CMAKE_CURRENT_LIST_DIR}/news.cmake")
file(READ "${NEWS}" news)
string(REPLACE ";" "<semicolon>" news "${news}")
string(REPLACE "\n" ";" lines "${news}")

# The day of the week of a date, from its count of days since 1970-01-01 (a Thursday).
function(weekday out year month day)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
        + (153 * ${month} + 2) / 5 + ${day} - 719469")
    math(EXPR index "(${days} + 4) % 7")
    set(names Sun Mon Tue Wed Thu Fri Sat)
    list(GET names ${index} name)
    set(${out} ${name} PARENT_SCOPE)
endfunction()

set(changelog "")
set(first "")
set(trailer "")
set(number 0)
foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "<semicolon>" ";" heading "${line}")
    tarnivelle_news_heading("${heading}" ${number} version year month_number day)
    if(tarnivelle_news_error)
        message(FATAL_ERROR "${tarnivelle_news_error}")
    endif()
    if(version)
        weekday(name ${year} ${month_number} ${day})
        set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
        math(EXPR index "${month_number} - 1")
        list(GET months ${index} month)
        string(APPEND changelog "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${CONTACT}  ${name}, ${day} ${month} ${year} 00:00:00 +0000\n\n")
        if(NOT first)
            set(first ${version})
        endif()
    elseif(NOT first OR line STREQUAL "")
        # The title and preamble, and blank lines, are not part of any entry.
    elseif(line MATCHES "^- ([^ ].*)")
        string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  ([^ ].*)")
        string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    else()
        string(REPLACE "<semicolon>" ";" line "${line}")
        message(FATAL_ERROR "${NEWS}:${number}: cannot read this line of an entry (\"- \" starts a change, two "
            "spaces continue it, \"## VERSION (YYYY-MM-DD)\" starts an entry): ${line}")
    endif()
endforeach()
if(NOT first STREQUAL VERSION)
    message(FATAL_ERROR "${NEWS}: the newest entry is for version '${first}', but the project's version is "
        "${VERSION}: add an entry \"## ${VERSION} (YYYY-MM-DD)\" at the top")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
string(REPLACE "<semicolon>" ";" changelog "${changelog}${trailer}")
file(WRITE "${OUT}" "${changelog}")
