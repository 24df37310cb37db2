# A level played from its scene to its end: PLAY runs SCENE with the replay
# REPLAY for FRAMES frames on the empty data folder DATA; the level LEVEL
# must then be stored as completed, which only its EndLevel does.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
run_play(${LEVEL} out --headless --scene "${SCENE}" --data "${DATA}" --frames ${FRAMES} --replay "${REPLAY}")
if(NOT EXISTS "${DATA}/settings.json")
  message(FATAL_ERROR "${SCENE} stored no settings, so it never ended:\n${out}")
endif()
file(READ "${DATA}/settings.json" settings)
string(JSON value ERROR_VARIABLE jerr GET "${settings}" values "${LEVEL}_complete" value)
if(jerr OR NOT value EQUAL 1)
  message(FATAL_ERROR "${SCENE} did not reach its end: ${LEVEL}_complete is not 1 (${jerr})\n${out}")
endif()
