# A level's secret across a restart of the game: PLAY runs SCENE with the
# replay REPLAY for FRAMES frames on the empty data folder DATA, where the
# heroine must end at PLAYER_AT and the secret object SECRET still shows; the
# stored settings must then hold KEY as 1. A second run on the same folder
# must hide SECRET from the start.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
foreach(run first second)
  if(run STREQUAL "first")
    set(args --frames ${FRAMES} --replay "${REPLAY}" --report-object Player --report-object "${SECRET}")
  else()
    set(args --frames 30 --report-object "${SECRET}")
  endif()
  run_play(${run} out_${run} --headless --scene "${SCENE}" --data "${DATA}" ${args} --screenshot "${DATA}-${run}.png")
endforeach()
string(FIND "${out_first}" "object Player at ${PLAYER_AT}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the heroine did not end at ${PLAYER_AT}:\n${out_first}")
endif()
if(NOT out_first MATCHES "object ${SECRET} at ")
  message(FATAL_ERROR "the secret did not show in the first run:\n${out_first}")
endif()
expect_stored_one("the first run" "${DATA}" "${KEY}" "${out_first}")
if(NOT out_second MATCHES "object ${SECRET} not found")
  message(FATAL_ERROR "after the restart the collected secret still shows:\n${out_second}")
endif()
