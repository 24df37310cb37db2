# run_play(LABEL OUT_VAR ARG...): runs the game binary PLAY with the
# arguments; a failing exit, a sanitizer report or a logged error stops the
# check, naming the run by LABEL. OUT_VAR receives what it printed, and
# OUT_VAR_log what it logged.
function(run_play label out_var)
  # The leak checker's own thread walk at exit now and then crashes on a
  # loaded machine ("LeakSanitizer has encountered a fatal error"); that is
  # the tool failing, not a leak, so such a run is tried again.
  foreach(attempt 1 2 3)
    execute_process(COMMAND "${PLAY}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT err MATCHES "LeakSanitizer has encountered a fatal error")
      break()
    endif()
  endforeach()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "play (${label}) exited with ${rc}\n${out}\n${err}")
  endif()
  if(err MATCHES "AddressSanitizer|LeakSanitizer|runtime error|\\[error\\]")
    message(FATAL_ERROR "play (${label}) reported:\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${out_var}_log "${err}" PARENT_SCOPE)
endfunction()

