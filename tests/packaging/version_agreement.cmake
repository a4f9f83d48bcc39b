# Installs the library component of a build into a prefix of its own and checks that every place which
# states the version gives the project's: conex/version.h, the package's version file, the
# pkg-config file and the newest released entry of CHANGELOG.md.
# Run with cmake -P, given BUILD_DIR, SOURCE_DIR, VERSION (the project's) and WORK_DIR.

cmake_minimum_required(VERSION 3.22)

foreach(name BUILD_DIR SOURCE_DIR VERSION WORK_DIR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "version_agreement.cmake needs -D${name}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                        --component library
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install into ${prefix} failed:\n${output}")
endif()

set(failures "")
# Adds a line to the failures when what a file states is not the project's version.
function(expect_version where stated)
  if(NOT stated STREQUAL VERSION)
    set(failures "${failures}\n  ${where} gives \"${stated}\", not ${VERSION}" PARENT_SCOPE)
  endif()
endfunction()

# The first match of a pattern in a file, from its one group, or "nothing" when none matches.
function(read_match file pattern out)
  set(${out} "nothing" PARENT_SCOPE)
  if(EXISTS ${file})
    file(STRINGS ${file} lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      if(line MATCHES "${pattern}")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endif()
endfunction()

file(GLOB_RECURSE header ${prefix}/*/conex/version.h)
file(GLOB_RECURSE config_version ${prefix}/*/conexConfigVersion.cmake)
file(GLOB_RECURSE pc ${prefix}/*/conex.pc)
foreach(file header config_version pc)
  list(LENGTH ${file} count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the install holds ${count} files for ${file}, not one: ${${file}}")
  endif()
endforeach()

foreach(part MAJOR MINOR PATCH)
  read_match(${header} "^#define CONEX_VERSION_${part} ([0-9]+)$" ${part})
endforeach()
expect_version("version.h's CONEX_VERSION_MAJOR.MINOR.PATCH" "${MAJOR}.${MINOR}.${PATCH}")
read_match(${header} "^#define CONEX_VERSION \"([^\"]*)\"$" text)
expect_version("version.h's CONEX_VERSION" "${text}")
read_match(${config_version} "^set\\(PACKAGE_VERSION \"([^\"]*)\"\\)$" stated)
expect_version("conexConfigVersion.cmake" "${stated}")
read_match(${pc} "^Version: (.*)$" stated)
expect_version("conex.pc" "${stated}")
# An "Unreleased" entry above it gathers the changes since, and names no version.
read_match(${SOURCE_DIR}/CHANGELOG.md "^## ([0-9].*)$" stated)
expect_version("the newest released entry of CHANGELOG.md" "${stated}")

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "the version is not the same everywhere:${failures}")
endif()
message(STATUS "every place gives the version ${VERSION}")
