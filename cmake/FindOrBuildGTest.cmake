# Provides GTest::gtest and GTest::gtest_main, built with the same compiler and standard library
# as the code under test. An installed GoogleTest serves when a test program linked against it
# builds with this toolchain. Otherwise (another standard library such as libc++, a cross
# compiler, or no installed GoogleTest) it is built from its source in GOOGLETEST_SOURCE_DIR,
# Debian's /usr/src/googletest by default; nothing is downloaded.

set(GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest's source, built when the installed library does not fit")
option(GOOGLETEST_FROM_SOURCE "Build GoogleTest from GOOGLETEST_SOURCE_DIR in any case" OFF)

include(CheckCXXSourceCompiles)

# Sets fits to whether the installed GoogleTest links with this toolchain. The probe passes a
# std::string across the library's interface, so a library built against another standard
# library (or for another platform) fails to link. It looks for the library itself, as
# find_package would, because the imported targets that find_package makes could not give way
# to the ones of a source build.
function(installed_gtest_fits fits)
  set(${fits} FALSE PARENT_SCOPE)
  find_path(GTEST_PROBE_INCLUDE_DIR gtest/gtest.h)
  find_library(GTEST_PROBE_LIBRARY gtest)
  mark_as_advanced(GTEST_PROBE_INCLUDE_DIR GTEST_PROBE_LIBRARY)
  find_package(Threads)
  if(NOT GTEST_PROBE_INCLUDE_DIR OR NOT GTEST_PROBE_LIBRARY)
    return()
  endif()
  set(CMAKE_REQUIRED_INCLUDES ${GTEST_PROBE_INCLUDE_DIR})
  set(CMAKE_REQUIRED_LIBRARIES ${GTEST_PROBE_LIBRARY} Threads::Threads)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([[
    #include <gtest/gtest.h>
    #include <string>
    int main(int argc, char** argv) {
      testing::InitGoogleTest(&argc, argv);
      std::string text = (testing::Message() << std::string("probe")).GetString();
      return static_cast<int>(text.size()) + RUN_ALL_TESTS();
    }]] INSTALLED_GTEST_LINKS)
  set(${fits} ${INSTALLED_GTEST_LINKS} PARENT_SCOPE)
endfunction()

function(build_gtest_from_source)
  if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest does not fit this toolchain or is not installed, and there "
                        "is no source to build it from in GOOGLETEST_SOURCE_DIR "
                        "(${GOOGLETEST_SOURCE_DIR}). Install GoogleTest's source (Debian and "
                        "Ubuntu: googletest) or point GOOGLETEST_SOURCE_DIR at a copy of it.")
  endif()
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  # With Visual Studio, link the same C runtime as the tests.
  set(gtest_force_shared_crt ON)
  # GoogleTest's cmake_minimum_required (3.5 in Debian 12's source) makes CMake 4 warn that
  # compatibility with CMake before 3.10 will be removed; it is built with this project's
  # policies instead. CMake before 4.0 ignores the setting (3.31 still warns).
  set(CMAKE_POLICY_VERSION_MINIMUM ${CMAKE_MINIMUM_REQUIRED_VERSION})
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest compiles with its own warning flags, not with this project's stricter ones.
  set_property(TARGET gtest gtest_main PROPERTY COMPILE_OPTIONS "")
  # GoogleTest before 1.11 names its targets without the namespace.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endfunction()

if(NOT GOOGLETEST_FROM_SOURCE)
  installed_gtest_fits(fits)
endif()
if(GOOGLETEST_FROM_SOURCE OR NOT fits)
  message(STATUS "GoogleTest: built from ${GOOGLETEST_SOURCE_DIR}")
  build_gtest_from_source()
else()
  message(STATUS "GoogleTest: the installed library")
  find_package(GTest REQUIRED)
endif()
