# The platform of the WASI modules (cmake/wasm32-wasi.cmake), which CMake 3.22 does not know: a
# program is one module, NAME.wasm, linked statically with the WASI C and C++ libraries.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
