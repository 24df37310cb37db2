# A test scene SCENE played from outside, from an assets folder of its own
# under OUT, for FRAMES frames with the replay REPLAY on a fresh data folder;
# what it reports of OBJECT must match the pattern EXPECT.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
set(assets "${OUT}/${SCENE}-assets")
test_scene_assets("${assets}" ${SCENE})
set(data "${OUT}/${SCENE}-data-${OBJECT}")
file(REMOVE_RECURSE "${data}")
run_play(${SCENE} out --headless --assets "${assets}" --scene ${SCENE} --frames ${FRAMES} --replay "${REPLAY}"
         --data "${data}" --report-object ${OBJECT})
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "play (${SCENE}) reported\n${out}\nwhich does not match ${EXPECT}")
endif()
