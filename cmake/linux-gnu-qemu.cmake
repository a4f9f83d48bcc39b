# What the toolchain files of the Linux processors run under QEMU share (aarch64-linux-gnu.cmake,
# s390x-linux-gnu.cmake): they set CROSS_PROCESSOR and include this file. It cross-compiles with
# Debian's cross compiler for that processor (linux-gnu-cross.cmake) and runs what it builds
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
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)

find_program(QEMU_PROGRAM NAMES qemu-${CROSS_PROCESSOR}-static
             DOC "QEMU's statically linked user-mode emulator, to run the tests")
if(QEMU_PROGRAM)
  # Cached, so that ./run finds in the build's cache how to start a program of this build.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM} -L ${CROSS_SYSROOT}
      CACHE STRING "The command that runs a program of this build")
endif()
