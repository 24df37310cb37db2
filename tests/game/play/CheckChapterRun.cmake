# The game played on one data folder DATA, empty at first, by the runs RUNS
# in order, each taking up where the last stopped: run R plays the replay
# REPLAY_<R> for FRAMES_<R> frames from the scene SCENE_<R> (the game's first
# scene when empty), going from level to level through the level select, and
# must load the levels LOADS_<R> in that order. When REPORT_<R> names an
# object, what the run says of it at its end must match EXPECT_<R>. After the
# last run each of COMPLETED must be stored as completed.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
foreach(run ${RUNS})
  set(start)
  if(SCENE_${run})
    set(start --scene "${SCENE_${run}}")
  endif()
  set(report)
  if(REPORT_${run})
    set(report --report-object "${REPORT_${run}}")
  endif()
  run_play(${run} out --headless --data "${DATA}" ${start} --frames ${FRAMES_${run}} --replay "${REPLAY_${run}}"
           ${report} --screenshot "${DATA}-${run}.png")
  expect_loads(${run} "${out_log}" "${LOADS_${run}}")
  if(REPORT_${run} AND NOT out MATCHES "object ${REPORT_${run}} ${EXPECT_${run}}")
    message(FATAL_ERROR "the ${run} run reported ${REPORT_${run}} otherwise than \"${EXPECT_${run}}\":\n${out}")
  endif()
endforeach()
foreach(level ${COMPLETED})
  expect_completed("the last run" "${DATA}" ${level} "${out_log}")
endforeach()
