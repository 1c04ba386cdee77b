# The `web` target of a build configured while something the browser program needs was missing
# (cmake -DBUILD=<dir> -DNEEDED=<file> -DMISSING=<what> -P WebConfigureAgain.cmake): once NEEDED is
# there, configures BUILD again and builds the program; until then it says what is missing.
if(NOT EXISTS "${NEEDED}")
  message("The browser program is not built: ${MISSING} is missing (scripts/install-deps.sh web installs it)")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${BUILD} RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target web RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "The browser program could not be built")
endif()
