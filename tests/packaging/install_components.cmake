# Installs each of the install's two components of a build alone, each into a prefix of its own,
# and checks what each holds: `library` the headers, the libraries and the package files, and no
# program; `programs` the nine programs, and nothing of the library. Each carries the licence
# and the changelog.
# Run with cmake -P, given BUILD_DIR, WORK_DIR and PROGRAMS (the programs' names).

cmake_minimum_required(VERSION 3.22)

foreach(name BUILD_DIR WORK_DIR PROGRAMS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "install_components.cmake needs -D${name}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

set(failures "")
foreach(component library programs)
  set(prefix ${WORK_DIR}/${component})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                          --component ${component}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the install of ${component} into ${prefix} failed:\n${output}")
  endif()
  file(GLOB_RECURSE files RELATIVE ${prefix} ${prefix}/*)
  # Each file is the component's own when it matches one of the component's patterns.
  set(library_patterns "^include/conex/.*\\.h$" "^lib[^/]*/(lib)?conex_[a-z_]+\\.(a|lib|so[.0-9]*)$"
                       "^lib[^/]*/cmake/conex/conex[A-Za-z-]*\\.cmake$" "^lib[^/]*/pkgconfig/conex\\.pc$")
  set(programs_patterns "^bin/[a-z0-9]+(\\.exe)?$" "^share/doc/conex/mingw-w64-copyright\\.txt$")
  foreach(expected LICENSE CHANGELOG.md)
    if(NOT "share/doc/conex/${expected}" IN_LIST files)
      string(APPEND failures "\n  ${component}: no share/doc/conex/${expected}")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    set(own FALSE)
    foreach(pattern IN LISTS ${component}_patterns ITEMS "^share/doc/conex/(LICENSE|CHANGELOG\\.md)$")
      if(file MATCHES "${pattern}")
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own)
      string(APPEND failures "\n  ${component}: holds ${file}")
    endif()
  endforeach()
  if(component STREQUAL "programs")
    foreach(program IN LISTS PROGRAMS)
      if(NOT files MATCHES "(^|;)bin/${program}(\\.exe)?(;|$)")
        string(APPEND failures "\n  programs: no bin/${program}")
      endif()
    endforeach()
  elseif(NOT files MATCHES "include/conex/version\\.h" OR NOT files MATCHES "conexConfig\\.cmake")
    string(APPEND failures "\n  library: no conex/version.h or conexConfig.cmake in ${files}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "the components do not hold what they should:${failures}")
endif()
message(STATUS "the library and the programs install alone, each with what it should hold")
