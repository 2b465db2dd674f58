# Run by `cmake --install` before it installs anything: makes the missing folders of each
# destination in tarnivelle_install_dirs, from the top down, as rwxr-xr-x whatever the umask,
# so that every user may run what is installed. Folders that exist already keep their mode.
foreach(dir IN LISTS tarnivelle_install_dirs)
    if(IS_ABSOLUTE "${dir}")
        set(path "$ENV{DESTDIR}${dir}")
    else()
        set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    set(missing "")
    while(NOT EXISTS "${path}")
        list(PREPEND missing "${path}")
        get_filename_component(path "${path}" DIRECTORY)
    endwhile()
    foreach(folder IN LISTS missing)
        file(MAKE_DIRECTORY "${folder}")
        file(CHMOD "${folder}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endforeach()
endforeach()
