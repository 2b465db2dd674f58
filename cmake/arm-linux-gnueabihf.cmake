# Cross-builds for 32-bit ARM Linux, ARMv7 with hard float (Debian: g++-arm-linux-gnueabihf);
# the tests run under QEMU.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(tarnivelle_triplet arm-linux-gnueabihf)
set(tarnivelle_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
