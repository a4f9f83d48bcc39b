# Builds TARGET of the build in BUILD_DIR, which must not compile: passes when its build fails
# and every error that the compiler reports is the one whose text MESSAGE gives. A build that
# succeeds, or fails for another reason too, fails the test.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} --config ${CONFIG}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, but must not:\n${output}")
endif()

# The lines of GCC's and Clang's errors (error:) and of MSVC's (error C1189 and the like); a
# semicolon would cut a line in two list items.
string(REPLACE ";" "," text "${output}")
string(REGEX MATCHALL "[^\n]*(error:|error C[0-9]+)[^\n]*" errors "${text}")
if(NOT errors)
  message(FATAL_ERROR "${TARGET} failed to build without a compiler error:\n${output}")
endif()
foreach(error IN LISTS errors)
  string(FIND "${error}" "${MESSAGE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed with an error other than \"${MESSAGE}\":\n${output}")
  endif()
endforeach()
