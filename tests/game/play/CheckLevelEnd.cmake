# A level SCENE played from outside for FRAMES frames with the replay REPLAY
# on a fresh data folder must end: the level is stored as completed (KEY is 1)
# and its heroine is gone with its scene, the game having moved on to a level
# select.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
set(data "${OUT}/${SCENE}-data-end")
file(REMOVE_RECURSE "${data}")
run_play("${SCENE}" out --headless --scene "${SCENE}" --frames ${FRAMES} --replay "${REPLAY}" --data "${data}"
         --report-object Player)
if(NOT out MATCHES "object Player not found")
  message(FATAL_ERROR "play (${SCENE}) is still in the level at the last frame:\n${out}")
endif()
file(READ "${data}/settings.json" settings)
string(JSON value ERROR_VARIABLE jerr GET "${settings}" values "${KEY}" value)
if(jerr OR NOT value EQUAL 1)
  message(FATAL_ERROR "${KEY} is not stored as 1 (${jerr})\n${out}")
endif()
