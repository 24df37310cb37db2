# The game from its first scene on an empty data folder DATA: the replay
# REPLAY plays for FRAMES frames, and the levels it passes through must be
# loaded (through the loading scene, which logs each) in the order LOADS.
# At its end the objects OBJECTS are reported; each EXPECT_<object> must
# match what is said of it. A second run of RESUME_FRAMES frames on the same
# folder, without input, must load RESUMED first and report the same.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
set(reports)
foreach(object ${OBJECTS})
  list(APPEND reports --report-object "${object}")
endforeach()
run_play(first out_first --headless --data "${DATA}" --frames ${FRAMES} --replay "${REPLAY}" ${reports}
         --screenshot "${DATA}-first.png")
run_play(second out_second --headless --data "${DATA}" --frames ${RESUME_FRAMES} ${reports}
         --screenshot "${DATA}-second.png")

expect_loads(first "${out_first_log}" "${LOADS}")

string(REGEX MATCH "Loading level ([A-Za-z_]+) \\(scene" first_load "${out_second_log}")
if(NOT CMAKE_MATCH_1 STREQUAL "${RESUMED}")
  message(FATAL_ERROR "the second run began with ${CMAKE_MATCH_1}, not ${RESUMED}:\n${out_second_log}")
endif()

foreach(run first second)
  foreach(object ${OBJECTS})
    string(MAKE_C_IDENTIFIER "${object}" key)
    if(NOT out_${run} MATCHES "object ${object} ${EXPECT_${key}}")
      message(FATAL_ERROR "the ${run} run reported ${object} otherwise than \"${EXPECT_${key}}\":\n${out_${run}}")
    endif()
  endforeach()
endforeach()
