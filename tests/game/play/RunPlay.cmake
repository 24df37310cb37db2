# run_play(LABEL OUT_VAR ARG...): runs the game binary PLAY with the
# arguments; a failing exit, a sanitizer report or a logged error stops the
# check, naming the run by LABEL. OUT_VAR receives what it printed, and
# OUT_VAR_log what it logged.
function(run_play label out_var)
  # A crash of the leak checker itself at exit ("LeakSanitizer has encountered
  # a fatal error") is the tool failing, not a leak, so such a run is tried
  # again. The known cause, its misreading of the driver's thread storage, is
  # turned off for every program (cmake/SanitizerDefaults.cpp).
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


# expect_loads(LABEL LOG LEVELS): the run LABEL must have loaded the levels
# LEVELS (through the loading scene, which logs each) in that order in its
# log LOG; other loads may come between them.
function(expect_loads label log levels)
  set(rest "${log}")
  foreach(level ${levels})
    string(FIND "${rest}" "Loading level ${level} (scene" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the ${label} run did not load ${level} after the levels before it (${levels}):\n${log}")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(LENGTH "Loading level ${level}" skip)
    string(SUBSTRING "${rest}" ${skip} -1 rest)
  endforeach()
endfunction()

# expect_stored_one(LABEL DATA KEY OUT): the settings the run LABEL stored in
# the data folder DATA must hold the integer KEY as 1; OUT is shown when they
# do not.
function(expect_stored_one label data key out)
  if(NOT EXISTS "${data}/settings.json")
    message(FATAL_ERROR "${label} stored no settings, so ${key} was never set:\n${out}")
  endif()
  file(READ "${data}/settings.json" settings)
  string(JSON value ERROR_VARIABLE jerr GET "${settings}" values "${key}" value)
  if(jerr OR NOT value EQUAL 1)
    message(FATAL_ERROR "${label}: ${key} is not stored as 1 (${jerr})\n${out}")
  endif()
endfunction()

# expect_completed(LABEL DATA LEVEL OUT): LEVEL must be stored as completed,
# which only its EndLevel does.
function(expect_completed label data level out)
  expect_stored_one("${label}" "${data}" "${level}_complete" "${out}")
endfunction()
