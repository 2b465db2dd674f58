# Run by `cmake --install` before it installs anything: makes the missing folders of each
# destination in tarnivelle_install_dirs, from the top down, as rwxr-xr-x whatever the umask,
# so that every user may run what is installed. Folders that exist already keep their mode.
# Paths resolve as the install of the files does: a relative prefix or DESTDIR is taken from
# the folder the install runs in (the current folder for `cmake --install`, the build folder
# for `make install`), and DESTDIR goes before the absolute destination.
cmake_policy(VERSION 3.25)
foreach(dir IN LISTS tarnivelle_install_dirs)
    if(IS_ABSOLUTE "${dir}")
        set(path "${dir}")
    else()
        set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        # Like the install itself, DESTDIR replaces a drive letter.
        string(REGEX REPLACE "^[A-Za-z]:" "" path "${path}")
        set(path "$ENV{DESTDIR}${path}")
        cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
    endif()
    string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
    set(missing "")
    while(NOT EXISTS "${path}")
        list(PREPEND missing "${path}")
        get_filename_component(parent "${path}" DIRECTORY)
        if(parent STREQUAL path OR parent STREQUAL "")
            break()
        endif()
        set(path "${parent}")
    endwhile()
    foreach(folder IN LISTS missing)
        file(MAKE_DIRECTORY "${folder}")
        file(CHMOD "${folder}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endforeach()
endforeach()
