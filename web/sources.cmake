# The sources beside the terminal: for each program, the files it is built from, copied into the
# site's source/ folder and listed in sources.json (gather_sources.mjs). The build tells which:
# the linker names the library objects it takes (--why-extract), and each object's dependency
# file, which the compiler writes beside it (or Ninja's log, which takes it in), names the files
# it was compiled from.

# The static libraries defined in folder and the folders below it.
function(static_libraries_below folder out)
  set(found)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    static_libraries_below(${below} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Objects are lists of CMake's; JSON wants them quoted and separated by commas.
function(json_list out items)
  set(${out} "[\"$<JOIN:${items},\",\">\"]" PARENT_SCOPE)
endfunction()

static_libraries_below(${PROJECT_SOURCE_DIR}/conex libraries)
set(archives)
foreach(library IN LISTS libraries)
  json_list(objects "$<TARGET_OBJECTS:${library}>")
  list(APPEND archives "\"$<TARGET_FILE:${library}>\": ${objects}")
endforeach()
set(programs)
foreach(program IN LISTS PROGRAMS)
  set(extracted ${CMAKE_CURRENT_BINARY_DIR}/links/${program}.extracted)
  target_link_options(${program} PRIVATE -Wl,--why-extract=${extracted})
  json_list(objects "$<TARGET_OBJECTS:${program}>")
  list(APPEND programs "\"${program}\": { \"objects\": ${objects}, \"extracted\": \"${extracted}\" }")
endforeach()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/links)
list(JOIN archives ",\n    " archives)
list(JOIN programs ",\n    " programs)
set(links_file ${CMAKE_CURRENT_BINARY_DIR}/links/links.json)
# Ninja keeps the dependency files in its log, which its own tool reads.
set(ninja "")
if(CMAKE_GENERATOR MATCHES "Ninja")
  set(ninja ${CMAKE_MAKE_PROGRAM})
endif()
file(
  GENERATE
  OUTPUT ${links_file}
  CONTENT
    "{\n  \"root\": \"${PROJECT_SOURCE_DIR}\",\n  \"build\": \"${PROJECT_BINARY_DIR}\",
  \"ninja\": \"${ninja}\",
  \"archives\": {\n    ${archives}\n  },\n  \"programs\": {\n    ${programs}\n  }\n}\n")

add_custom_command(
  OUTPUT ${WEB_DIR}/sources.json
  COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/gather_sources.mjs ${links_file} ${WEB_DIR}
  DEPENDS ${PROGRAMS} gather_sources.mjs ${links_file}
  COMMENT "Copying the programs' sources into the page"
  VERBATIM)
