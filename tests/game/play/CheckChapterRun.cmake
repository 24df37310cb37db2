# The game played from its first scene on an empty data folder DATA: the
# replay REPLAY plays for FRAMES frames, going from level to level through
# the level select. The levels must load in the order LOADS, and each of
# COMPLETED must then be stored as completed.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
run_play(chapter out --headless --data "${DATA}" --frames ${FRAMES} --replay "${REPLAY}" --screenshot "${DATA}.png")
expect_loads(chapter "${out_log}" "${LOADS}")
foreach(level ${COMPLETED})
  expect_completed(chapter "${DATA}" ${level} "${out_log}")
endforeach()
