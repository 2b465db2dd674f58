# Shared by the Linux cross toolchain files: Debian's cross compiler for the triplet
# tarnivelle_triplet, and QEMU's user-mode emulator tarnivelle_qemu to run the tests, under its
# Debian 12 name (qemu-user-static) or its Debian 13 one (qemu-user). No binfmt_misc is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${tarnivelle_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${tarnivelle_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${tarnivelle_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(CMAKE_CROSSCOMPILING_EMULATOR NAMES ${tarnivelle_qemu}-static ${tarnivelle_qemu}
    DOC "QEMU's user-mode emulator, which runs the tests")
