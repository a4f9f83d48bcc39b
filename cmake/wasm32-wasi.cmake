# Builds the programs as WebAssembly modules for WASI, preview 1 (NAME.wasm), with Debian's
# clang-19 and lld-19 and the WASI C and C++ libraries (wasi-libc, libc++-19-dev-wasm32,
# libc++abi-19-dev-wasm32, libclang-rt-19-dev-wasm32), and runs them under Node's built-in
# node:wasi through cmake/wasi-run.sh and cmake/wasi-run.mjs. The target wasm32-unknown-wasi
# takes the headers and libraries of /usr/include/wasm32-wasi and /usr/lib/wasm32-wasi; the plain
# wasm32-wasi would take the host's.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(WASI_TARGET wasm32-unknown-wasi)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${WASI_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${WASI_TARGET})
# The WASI C++ library has no exception runtime: where the standard library would throw, the
# program aborts (and the module traps).
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The platform's own settings: cmake/Platform/WASI.cmake.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
# A module is one file; nothing to find outside the WASI libraries.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

find_program(NODE_PROGRAM NAMES node nodejs DOC "Node.js, whose node:wasi runs the programs")
if(NODE_PROGRAM)
  # Through a shell script, which finds the closed standard descriptors before Node starts.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wasi-run.sh ${NODE_PROGRAM})
endif()
