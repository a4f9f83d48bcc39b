# Builds the consumer project in this folder the ways a user takes the library in, runs each
# build's program and compares its output with expected_output.txt:
#   subdirectory  add_subdirectory of the source tree, with the user's own CMAKE_CXX_STANDARD 20;
#   fetchcontent  FetchContent from the source tree;
#   package       find_package of a copy that this script installs into a prefix of its own;
#                 the README's example, against the same copy;
#   pkg-config    the compiler alone, with the flags of the installed pkg-config file; with
#                 them under C++14, each installed header stops with one error naming C++17.
# With SHARED=ON (Linux), two other ways instead:
#   shared-libraries   find_package of a copy built with BUILD_SHARED_LIBS=ON;
#   own-shared-library find_package of a static copy, into a shared library of the consumer's.
# Each consumer compiles with warnings as errors and must get none of the library's own flags.
# Run with cmake -P, given SOURCE_DIR (the library's), WORK_DIR (emptied first), GENERATOR,
# CXX_COMPILER, CXX_FLAGS, BUILD_TYPE and VERSION_MAJOR (the project's major version).

cmake_minimum_required(VERSION 3.22)

foreach(name SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER BUILD_TYPE VERSION_MAJOR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "build_consumers.cmake needs -D${name}=...")
  endif()
endforeach()
set(consumer_dir ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${WORK_DIR})

# Runs a command; on failure, stops with its output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}\n${output}")
  endif()
endfunction()

set(toolchain -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
              -DCMAKE_BUILD_TYPE=${BUILD_TYPE})

# The library's warning flags, none of which may reach the consumer's own compile line.
set(library_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)

function(check_compile_line build)
  file(READ ${build}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(file MATCHES "consumer\\.cpp$")
      string(JSON line GET "${commands}" ${i} command)
      foreach(flag IN LISTS library_flags)
        if(" ${line} " MATCHES " ${flag} ")
          message(FATAL_ERROR "the library's flag ${flag} reached the consumer: ${line}")
        endif()
      endforeach()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no compile line for consumer.cpp in ${build}")
endfunction()

# Runs a consumer program and compares what it writes with expected_output.txt.
function(check_output way program)
  execute_process(COMMAND ${program} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  file(READ ${consumer_dir}/expected_output.txt expected)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${way}: the consumer ended with ${status}, wrote \"${errors}\" on "
                        "standard error and on standard output:\n${output}\nexpected:\n${expected}")
  endif()
  message(STATUS "${way}: built and ran as expected")
endfunction()

# Builds the consumer in WORK_DIR/way, taking the library in as CONEX_FROM says, and runs it.
function(build_and_check way from)
  set(build ${WORK_DIR}/${way})
  run(${CMAKE_COMMAND} -S ${consumer_dir} -B ${build} ${toolchain} -DCONEX_FROM=${from}
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${ARGN})
  run(${CMAKE_COMMAND} --build ${build})
  check_compile_line(${build})
  check_output(${way} ${build}/consumer)
endfunction()

# Builds the library alone, configured with the options given, and installs it into
# WORK_DIR/name.
function(install_library name)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/library-${name} ${toolchain}
      -DBUILD_TESTING=OFF -DCONEX_BUILD_PROGRAMS=OFF ${ARGN})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/library-${name})
  run(${CMAKE_COMMAND} --install ${WORK_DIR}/library-${name} --prefix ${WORK_DIR}/${name})
endfunction()

if(SHARED)
  # The library built shared: the program needs its libraries by their SONAMEs, which carry the
  # major version, and finds them in the install.
  install_library(shared-prefix -DBUILD_SHARED_LIBS=ON)
  build_and_check(shared-libraries package -DCMAKE_PREFIX_PATH=${WORK_DIR}/shared-prefix)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
  file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${WORK_DIR}/shared-libraries/consumer
       RESOLVED_DEPENDENCIES_VAR needed UNRESOLVED_DEPENDENCIES_VAR unresolved)
  foreach(library containers raw_write dates)
    set(expected ${WORK_DIR}/shared-prefix/lib/libconex_${library}.so.${VERSION_MAJOR})
    if(NOT expected IN_LIST needed)
      message(FATAL_ERROR "shared-libraries: the consumer does not need ${expected}, but: "
                          "${needed} (not found: ${unresolved})")
    endif()
  endforeach()
  # The library static, in a shared library of the consumer's own: its code must be
  # position-independent.
  install_library(static-prefix)
  build_and_check(own-shared-library package -DCMAKE_PREFIX_PATH=${WORK_DIR}/static-prefix
                  -DCONSUMER_SHARED_LIBRARY=ON)
  file(REMOVE_RECURSE ${WORK_DIR})
  return()
endif()

build_and_check(subdirectory subdirectory -DCONEX_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_CXX_STANDARD=20)
build_and_check(fetchcontent fetchcontent -DCONEX_SOURCE_DIR=${SOURCE_DIR})

set(prefix ${WORK_DIR}/prefix)
install_library(prefix)
build_and_check(package package -DCMAKE_PREFIX_PATH=${prefix})

# The README's example, its program and its CMakeLists.txt as they stand there (the first C++
# and the next CMake block after its heading), built against the install and run.
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "## The library in short" start)
string(SUBSTRING "${readme}" ${start} -1 readme)
if(start EQUAL -1 OR NOT readme MATCHES "```cpp\n(.*)$")
  message(FATAL_ERROR "README.md: no C++ block after \"## The library in short\"")
endif()
set(rest "${CMAKE_MATCH_1}")
string(REGEX REPLACE "```.*" "" example_cpp "${rest}")
if(NOT rest MATCHES "```cmake\n(.*)$")
  message(FATAL_ERROR "README.md: no CMake block after the example's program")
endif()
string(REGEX REPLACE "```.*" "" example_cmake "${CMAKE_MATCH_1}")
file(WRITE ${WORK_DIR}/readme/example.cpp "${example_cpp}")
file(WRITE ${WORK_DIR}/readme/CMakeLists.txt "${example_cmake}")
run(${CMAKE_COMMAND} -S ${WORK_DIR}/readme -B ${WORK_DIR}/readme/build ${toolchain}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/readme/build)
execute_process(COMMAND ${WORK_DIR}/readme/build/example RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL "EO\n3. Oktober 1990\n1\n2\n")
  message(FATAL_ERROR "README's example: ended with ${status}, wrote \"${errors}\" on standard "
                      "error and on standard output, not what its comments say:\n${output}")
endif()
message(STATUS "README's example: built and ran as its comments say")

# The same program built from the pkg-config file's flags alone, where pkg-config is installed.
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(PKG_CONFIG AND NOT CXX_COMPILER MATCHES "cl(\\.exe)?$")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
                          ${PKG_CONFIG} --cflags --libs conex
                  RESULT_VARIABLE status OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config found no package conex in ${prefix}/lib/pkgconfig")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
  run(${CXX_COMPILER} ${extra} -std=c++17 -Werror -DCONEX_CHARACTER_SET_VARIANT=2
      ${consumer_dir}/consumer.cpp ${consumer_dir}/main.cpp ${flags}
      -o ${WORK_DIR}/pkg-config-consumer)
  check_output(pkg-config ${WORK_DIR}/pkg-config-consumer)

  # Under C++14 each installed header alone stops with one error, which names C++17, and so
  # does the consumer's first error: with this compiler told -std=c++14, and with clang 14,
  # whose default is C++14.
  file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/conex/*.h)
  set(sources)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} name)
    file(WRITE ${WORK_DIR}/cxx14/${name}.cpp "#include <${header}>\n")
    list(APPEND sources ${WORK_DIR}/cxx14/${name}.cpp)
  endforeach()
  set(compilers "${CXX_COMPILER} -std=c++14")
  find_program(CLANG_14 clang++-14)
  if(CLANG_14)
    list(APPEND compilers ${CLANG_14})
  else()
    message(STATUS "C++14: no clang++-14 here (Debian: clang-14), checked with ${CXX_COMPILER} alone")
  endif()
  foreach(compiler IN LISTS compilers)
    separate_arguments(compiler UNIX_COMMAND "${compiler}")
    foreach(source IN LISTS sources ITEMS ${consumer_dir}/consumer.cpp)
      execute_process(COMMAND ${compiler} -fsyntax-only ${flags} ${source}
                      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
      string(REGEX MATCHALL "[^\n]*error:[^\n]*" errors "${output}")
      list(LENGTH errors count)
      list(GET errors 0 first)
      if(source MATCHES "consumer\\.cpp$")
        set(count 1)
      endif()
      if(status EQUAL 0 OR NOT count EQUAL 1 OR NOT first MATCHES "C\\+\\+17")
        message(FATAL_ERROR "C++14: ${compiler} on ${source} did not stop with a first and only "
                            "error that names C++17, but ended with ${status}:\n${output}")
      endif()
    endforeach()
  endforeach()
  message(STATUS "C++14: every header stops with one error, and the consumer first with one, that names C++17")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
