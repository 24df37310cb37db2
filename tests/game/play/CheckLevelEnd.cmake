# A level played from its scene to its end: PLAY runs SCENE with the replay
# REPLAY for FRAMES frames on the empty data folder DATA; the level LEVEL
# must then be stored as completed, which only its EndLevel does.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
run_play(${LEVEL} out --headless --scene "${SCENE}" --data "${DATA}" --frames ${FRAMES} --replay "${REPLAY}")
expect_completed("${SCENE}" "${DATA}" ${LEVEL} "${out}")
