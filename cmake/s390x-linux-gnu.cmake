# Cross-compiles for Linux on IBM Z (s390x, big-endian) with Debian's g++-s390x-linux-gnu, and
# runs what it builds under QEMU's user-mode emulation (qemu-user-static): linux-gnu-qemu.cmake.
set(CROSS_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-qemu.cmake)
