# The check of the page's texts about the programs against the build's list (cmake/
# described_programs.cmake): a table of texts and what the check says of each, then the page's
# own web/programs.json against this build's programs.
# Run with cmake -P, given SOURCE_DIR and PROGRAMS (the build's list).

cmake_minimum_required(VERSION 3.22)

foreach(name SOURCE_DIR PROGRAMS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "described_programs_test.cmake needs -D${name}=...")
  endif()
endforeach()
include(${SOURCE_DIR}/cmake/described_programs.cmake)

set(failures "")
# Checks the text against the programs a and b, and expects the check to say `expected`.
function(expect_check json expected)
  check_described_programs(said "${json}" a b)
  if(NOT said STREQUAL expected)
    string(APPEND failures "\n  ${json}\n    said:     \"${said}\"\n    expected: \"${expected}\"")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

set(suffix " (programs/CMakeLists.txt names the programs)")
expect_check([[{"programs": {"a": {}, "b": {}}}]] "")
expect_check([[{"programs": {"b": {}, "a": {}}}]] "")
expect_check([[{"programs": {"a": {}}}]] "describes no b${suffix}")
expect_check([[{"programs": {}}]] "describes no a; describes no b${suffix}")
expect_check([[{"programs": {"a": {}, "b": {}, "c": {}}}]]
             "describes c, which the build does not make${suffix}")
expect_check([[{"programs": {"a": {}, "c": {}}}]]
             "describes no b; describes c, which the build does not make${suffix}")
expect_check([[{"glossary": [{"programs": ["b"]}, {}], "programs": {"a": {}, "b": {}}}]] "")
expect_check([[{"glossary": [{"programs": ["b", "d"]}, {"programs": ["d"]}], "programs": {"a": {}, "b": {}}}]]
             "names d in the glossary, which the build does not make${suffix}")
expect_check([[{"glossary": []}]]
             "has no object \"programs\": member 'programs' not found")

file(READ ${SOURCE_DIR}/web/programs.json page)
check_described_programs(said "${page}" ${PROGRAMS})
if(said)
  string(APPEND failures "\n  web/programs.json ${said}")
endif()

if(failures)
  message(FATAL_ERROR "the check of the described programs is wrong:${failures}")
endif()
message(STATUS "the check of the described programs says what it should")
