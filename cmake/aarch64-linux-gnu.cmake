# Cross-builds for 64-bit ARM Linux (Debian: g++-aarch64-linux-gnu); the tests run under QEMU.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(tarnivelle_triplet aarch64-linux-gnu)
set(tarnivelle_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
