# Runs the play command (PLAY, with the arguments in ARGS, quoted as a shell
# would take them) and wants the exit code CODE and, when EXPECT is given,
# output (standard error, then standard output) that matches it. A sanitizer
# report fails the run whatever the code.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${PLAY}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${err}${out}")
if(NOT "${rc}" STREQUAL "${CODE}")
  message(FATAL_ERROR "play exited with ${rc}, expected ${CODE}\n${all}")
endif()
if(NOT "${EXPECT}" STREQUAL "" AND NOT all MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match \"${EXPECT}\"\n${all}")
endif()
if(all MATCHES "LeakSanitizer|AddressSanitizer|runtime error")
  message(FATAL_ERROR "sanitizer report\n${all}")
endif()
message(STATUS "exit ${rc}\n${all}")
