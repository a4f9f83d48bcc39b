# The packages that CPack makes of the install (cpack in the build folder; ./run release makes
# them all): a .tar.gz of the whole install, and on Debian two .deb, one a component:
#   libconex-dev  the library: headers, static libraries, CMake package files and conex.pc;
#   conex         the nine programs.
# A Windows build (the windows preset) makes a .zip of the programs instead.
# The development package holds the static libraries: a shared runtime package would bind the
# library to an ABI that its inline templates cannot keep from one minor version to the next.

set(CPACK_PACKAGE_NAME conex)
set(CPACK_PACKAGE_VENDOR "the conex authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
string(TOLOWER "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}"
       CPACK_PACKAGE_FILE_NAME)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  # The programs' component alone, under the package's own name.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
else()
  set(CPACK_GENERATOR TGZ)
  # Debian's packages hold the static libraries (above): a shared build makes none.
  find_program(DPKG_DEB dpkg-deb)
  if(DPKG_DEB AND NOT BUILD_SHARED_LIBS)
    list(APPEND CPACK_GENERATOR DEB)
  endif()
endif()

# A packager puts their own name and address here (-DCONEX_PACKAGE_MAINTAINER=...); the
# placeholder's host exists, as lintian asks.
set(CONEX_PACKAGE_MAINTAINER "conex packager <packager@example.org>"
    CACHE STRING "The Maintainer of the Debian packages")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CONEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libconex-dev)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libdevel)
# Each package's Description: its one-line synopsis, then the extended description (a blank line
# parts paragraphs).
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "character set, date and double-ended array types for C++17
The conex library for C++17: a set of the 256 single-byte character codes,
calendar dates written in a German short or long form, and double-ended
array containers that grow in fixed steps.

This package holds the headers, the static libraries, the CMake package
(find_package(conex) with the targets conex::character_set, conex::dates and
conex::containers) and the pkg-config file.")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME conex)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "nine console programs over character sets, dates and containers
Three demonstrations of a 256-bit character set (lumisk1, lumisk2, lumisk3),
a printer of German dates (pelvane), and five menu programs that fill and
list double-ended containers of books or numbers from standard input
(trabble4, trabble6, trabble7, trabble8, trabble9).")

# Per generator: the Debian packages' copyright and changelog files (debian_files.cmake).
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_generators.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_generators.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_generators.cmake)

include(CPack)
cpack_add_component(library DISPLAY_NAME "Library" DESCRIPTION "Headers, libraries and package files")
cpack_add_component(programs DISPLAY_NAME "Programs" DESCRIPTION "The nine programs")
