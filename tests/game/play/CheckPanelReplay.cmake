# The developer panel from outside, in any build type: PLAY runs SCENE as a
# development build with the replay REPLAY (two fingers swiped in from the
# left edge, then taps on the Scenes tab and a scene's row), on a fresh data
# folder under OUT. Stopped at OPEN_FRAMES, with the panel open and nothing
# tapped yet, SCENE's object LEFT is still there and OUT/panel-open.png shows
# the panel; after FRAMES the tapped scene has replaced SCENE: its object
# LOADED is there and LEFT is gone.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
foreach(run open loaded)
  if(run STREQUAL "open")
    set(frames ${OPEN_FRAMES})
  else()
    set(frames ${FRAMES})
  endif()
  set(png "${OUT}/panel-${run}.png")
  file(REMOVE "${png}")
  file(REMOVE_RECURSE "${OUT}/panel-data-${run}")
  run_play(${run} out_${run} --development --headless --scene "${SCENE}" --frames ${frames} --replay "${REPLAY}"
           --data "${OUT}/panel-data-${run}" --screenshot "${png}" --report-object "${LOADED}" --report-object "${LEFT}")
endforeach()
if(NOT out_open MATCHES "object ${LEFT} at " OR NOT out_open MATCHES "object ${LOADED} not found")
  message(FATAL_ERROR "the scene changed before a row was tapped:\n${out_open}")
endif()
if(NOT out_loaded MATCHES "object ${LOADED} at ")
  message(FATAL_ERROR "the tapped row did not load its scene:\n${out_loaded}")
endif()
if(NOT out_loaded MATCHES "object ${LEFT} not found")
  message(FATAL_ERROR "${SCENE} is still there after another scene was loaded:\n${out_loaded}")
endif()
