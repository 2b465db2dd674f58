# Run by cpack on the staged files before it packs them: the folders get the same modes under
# any umask, so that the archive's bytes do not depend on the packer's umask and a root who
# unpacks it leaves folders that everyone may enter.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}"
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
