# What the toolchain files of the Linux processors share (aarch64-linux-gnu.cmake,
# s390x-linux-gnu.cmake): they set CROSS_PROCESSOR and include this file. It cross-compiles with
# Debian's cross compiler for that processor (g++-PROCESSOR-linux-gnu) and runs what it builds
# under QEMU's user-mode emulation (qemu-user-static), which carries out the target's
# instructions and hands its system calls to this machine's kernel.
#
# The programs and tests are linked dynamically against the target's C and C++ libraries, as on
# a real machine of that kind; the emulator finds them, and the target's dynamic loader, in the
# cross compiler's own sysroot /usr/PROCESSOR-linux-gnu (-L). The fault injection preloads a
# shared library into the programs (LD_PRELOAD), which only a dynamically linked program takes.
# The emulator is the statically linked qemu-PROCESSOR-static: the dynamic loader of this
# machine never runs for it, so a preloaded library of the target is the target's alone, and it
# needs no binfmt handler, which only a system-wide setting would give.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_PROCESSOR})

set(CROSS_TRIPLE ${CROSS_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)

set(CROSS_SYSROOT /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_PROGRAM NAMES qemu-${CROSS_PROCESSOR}-static
             DOC "QEMU's statically linked user-mode emulator, to run the tests")
if(QEMU_PROGRAM)
  # Cached, so that ./run finds in the build's cache how to start a program of this build.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM} -L ${CROSS_SYSROOT}
      CACHE STRING "The command that runs a program of this build")
endif()
