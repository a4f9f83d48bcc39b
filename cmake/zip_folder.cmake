# Packs a folder as a zip file with its files in the order of their names, so that the same files
# make the same bytes (a plain `cmake -E tar` takes them in the order the file system lists them);
# the times are SOURCE_DATE_EPOCH's where it is set:
#   cmake -DFOLDER=NAME -DARCHIVE=FILE -P zip_folder.cmake   (in the folder that holds NAME)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_BINARY_DIR} ${FOLDER}/*)
list(SORT files)
list(JOIN files "\n" lines)
file(WRITE ${ARCHIVE}.files "${lines}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip --files-from=${ARCHIVE}.files
                RESULT_VARIABLE status)
file(REMOVE ${ARCHIVE}.files)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not pack ${FOLDER} as ${ARCHIVE}")
endif()
