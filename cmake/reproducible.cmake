# The same sources make the same bytes, wherever the source and build folders are: the compiler
# writes the two folders' paths into the debug information and into __FILE__ under fixed names
# (the sources as ".", the build as "build"; the later map wins where the build folder lies in
# the source folder), so the GNU build ID that the linker computes from the content follows from
# the sources alone. MinGW's linker would write the link's time into each program's header.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                      "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
  if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
  elseif(NOT CMAKE_SYSTEM_NAME STREQUAL "WASI" AND NOT APPLE)
    add_link_options(-Wl,--build-id=sha1)
  endif()
endif()
