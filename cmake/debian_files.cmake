# Run by CPack on the staged install of each Debian package (CPACK_PRE_BUILD_SCRIPTS): each
# package gets its own copyright file (LICENSE) and changelog.gz (the newest released entry of
# CHANGELOG.md in Debian's form, compressed as Debian asks) in /usr/share/doc/PACKAGE/, in place
# of the install's share/doc/conex/ with LICENSE and CHANGELOG.md, which both packages would
# hold. The programs' package gets its lintian override. The static libraries lose their debug
# information, as Debian's do.

# The newest released entry's items of CHANGELOG.md, each wrapped to 76 columns as "  * item";
# an "Unreleased" entry above it is not counted.
# A semicolon of the text stands as the byte 1 while the text is a CMake list, and a square
# bracket as the byte 2 or 3: an unbalanced one would join the list's elements up to its mate.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
file(READ ${CONEX_SOURCE_DIR}/CHANGELOG.md text)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open_bracket}" text "${text}")
string(REPLACE "]" "${close_bracket}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(items "")
set(item "")
set(entries 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^## [0-9]")
    math(EXPR entries "${entries} + 1")
  elseif(entries EQUAL 1 AND line MATCHES "^- (.*)$")
    list(APPEND items "${item}")
    set(item "${CMAKE_MATCH_1}")
  elseif(entries EQUAL 1 AND NOT item STREQUAL "" AND line MATCHES "^  +(.*)$")
    string(APPEND item " ${CMAKE_MATCH_1}")
  endif()
endforeach()
list(APPEND items "${item}")
set(body "")
foreach(item IN LISTS items)
  if(item STREQUAL "")
    continue()
  endif()
  string(REPLACE "`" "" item "${item}")
  string(REPLACE " " ";" words "${item}")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 76)
      string(APPEND body "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(APPEND body "${line}\n")
endforeach()
string(REPLACE "${semicolon}" ";" body "${body}")
string(REPLACE "${open_bracket}" "[" body "${body}")
string(REPLACE "${close_bracket}" "]" body "${body}")
# The date of the release's sources when SOURCE_DATE_EPOCH gives it, as ./run release does.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)

find_program(GZIP gzip REQUIRED)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  file(REMOVE ${root}/${CONEX_DOC_FOLDER}/LICENSE ${root}/${CONEX_DOC_FOLDER}/CHANGELOG.md)
  file(GLOB left ${root}/${CONEX_DOC_FOLDER}/*)
  if(NOT left)
    file(REMOVE_RECURSE ${root}/${CONEX_DOC_FOLDER})
  endif()
  set(docs ${root}/share/doc/${package})
  file(MAKE_DIRECTORY ${docs})
  configure_file(${CONEX_SOURCE_DIR}/LICENSE ${docs}/copyright COPYONLY)
  file(WRITE ${docs}/changelog
       "${package} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n${body}\n"
       " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
  execute_process(COMMAND ${GZIP} -9nf ${docs}/changelog RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${docs}/changelog")
  endif()
  # The one lintian override, with its reason beside it, which lintian shows with the tag.
  if(component STREQUAL "programs")
    file(WRITE ${root}/share/lintian/overrides/${package}
         "# Autor is the German word for author, with which trabble4 and trabble8 ask for a book.\n"
         "spelling-error-in-binary Autor Author [usr/bin/trabble4]\n"
         "spelling-error-in-binary Autor Author [usr/bin/trabble8]\n")
  endif()
  file(GLOB_RECURSE archives ${root}/*.a)
  foreach(archive IN LISTS archives)
    execute_process(COMMAND ${CONEX_STRIP} --strip-debug --enable-deterministic-archives ${archive}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${CONEX_STRIP} failed on ${archive}")
    endif()
  endforeach()
endforeach()
