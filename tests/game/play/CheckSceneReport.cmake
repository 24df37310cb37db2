# A test scene SCENE played from outside for FRAMES frames with the replay
# REPLAY on a fresh data folder; what it reports of OBJECT must match the
# pattern EXPECT.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
set(data "${OUT}/${SCENE}-data-${OBJECT}")
file(REMOVE_RECURSE "${data}")
run_play(${SCENE} out --headless --test-scenes --scene ${SCENE} --frames ${FRAMES} --replay "${REPLAY}"
         --data "${data}" --report-object ${OBJECT})
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "play (${SCENE}) reported\n${out}\nwhich does not match ${EXPECT}")
endif()
