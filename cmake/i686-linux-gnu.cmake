# Builds for Linux on 32-bit x86 with Debian's cross compiler g++-i686-linux-gnu, and runs what it
# builds on this x86-64 machine itself, whose kernel runs 32-bit programs.
#
# The programs and tests are linked dynamically against the target's C and C++ libraries in the
# cross compiler's sysroot /usr/i686-linux-gnu, as on a real 32-bit machine; the fault injection
# preloads a shared library into the programs (LD_PRELOAD), which a static link would ignore.
# This machine has no 32-bit loader where the programs name it (/lib/ld-linux.so.2), so each
# program starts through the sysroot's loader as its emulator, told where the target's
# libraries are. The loader maps the program into its own process and runs it there: no other
# program stands between the tests and the one they start.
set(CROSS_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)

# The tests ask whether the programs run in a process of their own kind (the loader's), or in an
# emulator's that carries out another processor's instructions (QEMU's).
set(EMULATOR_RUNS_THE_PROGRAM_ITSELF ON)
if(EXISTS ${CROSS_SYSROOT}/lib/ld-linux.so.2)
  # Cached, so that ./run finds in the build's cache how to start a program of this build.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_SYSROOT}/lib/ld-linux.so.2 --library-path
      ${CROSS_SYSROOT}/lib CACHE STRING "The command that runs a program of this build")
endif()
