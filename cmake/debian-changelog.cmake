# Writes the Debian changelog of the package from NEWS.md, whose entries read
# "## VERSION (YYYY-MM-DD)" followed by a list of "- " items, each continued on lines indented
# by two spaces (cmake/news.cmake reads the headings). Anything but a "## " line may stand before
# the first entry, and "## Unreleased" with its changes, which are in no release; within an entry,
# another line stops the conversion, so that nothing is dropped unseen.
# Usage: include() it with these set, or
#   cmake -DNEWS=NEWS.md -DOUT=changelog -DPACKAGE=name -DVERSION=x.y.z -DCONTACT="Name <address>" \
#       -P debian-changelog.cmake
include("${CMAKE_CURRENT_LIST_DIR}/news.cmake")
file(READ "${NEWS}" news)
string(REPLACE ";" "<semicolon>" news "${news}")
string(REPLACE "\n" ";" lines "${news}")

set(changelog "")
set(first "")
set(trailer "")
set(number 0)
set(skipping FALSE)
foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "<semicolon>" ";" heading "${line}")
    tarnivelle_news_heading("${heading}" ${number} version date)
    if(tarnivelle_news_error)
        message(FATAL_ERROR "${tarnivelle_news_error}")
    endif()
    if(version STREQUAL "Unreleased")
        set(skipping TRUE)
    elseif(version)
        set(skipping FALSE)
        tarnivelle_date(day "${date}" "+%a, %d %b %Y")
        string(APPEND changelog "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${CONTACT}  ${day} 00:00:00 +0000\n\n")
        if(NOT first)
            set(first ${version})
        endif()
    elseif(NOT first OR skipping OR line STREQUAL "")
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
