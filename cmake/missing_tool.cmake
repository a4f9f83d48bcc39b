# A target that cannot be built here for want of a tool: building it prints one line that names
# the tool, and fails, so that asking for it never passes for having built it.
function(add_missing_tool_target target line)
  add_custom_target(
    ${target}
    COMMAND ${CMAKE_COMMAND} -E echo "${line}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endfunction()
