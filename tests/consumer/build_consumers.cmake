# Builds the consumer project in this folder the three ways a user takes the library in, runs
# each build's program and compares its output with expected_output.txt:
#   subdirectory  add_subdirectory of the source tree, with the user's own CMAKE_CXX_STANDARD 20;
#   fetchcontent  FetchContent from the source tree;
#   package       find_package of a copy that this script installs into a prefix of its own.
# Each consumer compiles with warnings as errors and must get none of the library's own flags.
# Run with cmake -P, given SOURCE_DIR (the library's), WORK_DIR (emptied first), GENERATOR,
# CXX_COMPILER, CXX_FLAGS and BUILD_TYPE.

foreach(name SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER BUILD_TYPE)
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

function(build_and_check way)
  set(build ${WORK_DIR}/${way})
  run(${CMAKE_COMMAND} -S ${consumer_dir} -B ${build} ${toolchain} -DCONEX_FROM=${way}
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${ARGN})
  run(${CMAKE_COMMAND} --build ${build})
  check_compile_line(${build})
  execute_process(COMMAND ${build}/consumer RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  file(READ ${consumer_dir}/expected_output.txt expected)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${way}: the consumer ended with ${status}, wrote \"${errors}\" on "
                        "standard error and on standard output:\n${output}\nexpected:\n${expected}")
  endif()
  message(STATUS "${way}: built and ran as expected")
endfunction()

build_and_check(subdirectory -DCONEX_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_CXX_STANDARD=20)
build_and_check(fetchcontent -DCONEX_SOURCE_DIR=${SOURCE_DIR})

set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/library ${toolchain} -DBUILD_TESTING=OFF
    -DCONEX_BUILD_PROGRAMS=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/library)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/library --prefix ${prefix})
build_and_check(package -DCMAKE_PREFIX_PATH=${prefix})

file(REMOVE_RECURSE ${WORK_DIR})
