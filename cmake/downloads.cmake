# The file names of a release's downloads, made here alone from the rows of cmake/platforms: the
# name in the downloads, the presets' name, the Debian architecture ("-": a zip, no .deb), the
# machine as the README's table names it (uname -m, or the system), and the Debian packages it
# needs.
# tarnivelle_downloads(OUT VERSION): for each platform, "NAME FILE..." (a ;-list of rows).
# tarnivelle_data_pack(OUT VERSION) and tarnivelle_source_archive(OUT VERSION): the downloads for
# any machine, without the .zip or .tar.gz.
function(tarnivelle_downloads out version)
    file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/platforms" rows REGEX "^[a-z]")
    set(downloads "")
    foreach(row IN LISTS rows)
        string(REGEX MATCH "^([^ ]+) +[^ ]+ +([^ ]+)" _ "${row}")
        set(name "${CMAKE_MATCH_1}")
        set(deb "${CMAKE_MATCH_2}")
        if(deb STREQUAL "-")
            set(files "tarnivelle-steps-${version}-${name}.zip")
        else()
            set(files "tarnivelle-steps-${version}-${name}.tar.gz tarnivelle-steps_${version}_${deb}.deb")
        endif()
        list(APPEND downloads "${name} ${files}")
    endforeach()
    set(${out} "${downloads}" PARENT_SCOPE)
endfunction()
function(tarnivelle_data_pack out version)
    set(${out} "tarnivelle-steps-${version}-data-pack" PARENT_SCOPE)
endfunction()
function(tarnivelle_source_archive out version)
    set(${out} "tarnivelle-steps-${version}-source" PARENT_SCOPE)
endfunction()
