# Cross-compiles for Linux on 64-bit ARM (little-endian) with Debian's g++-aarch64-linux-gnu, and
# runs what it builds under QEMU's user-mode emulation (qemu-user-static): linux-gnu-qemu.cmake.
set(CROSS_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-qemu.cmake)
