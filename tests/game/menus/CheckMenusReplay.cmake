# The level menus played from outside in the test scene SCENE: the replay REPLAY taps the
# pause button, Settings, the language button, then French, and presses the
# back key three times. Runs of different lengths on fresh data folders say
# which page shows at each point; a run that stops after the choice leaves
# French stored in its data folder, and a second run there, without input,
# must start in French.
#
# STEPS: "<frames>|<object>|<expected report pattern>" items; each distinct
# frame count is one run. RESTART_FRAMES and RESTART_EXPECT check the run
# after the restart on the folder of the run that lasted CHOICE_FRAMES.
include(${PROJECT_SOURCE_DIR}/tests/game/play/RunPlay.cmake)
file(MAKE_DIRECTORY "${OUT}")
set(runs)
foreach(step ${STEPS})
  string(REPLACE "|" ";" parts "${step}")
  list(GET parts 0 frames)
  list(APPEND runs ${frames})
endforeach()
list(REMOVE_DUPLICATES runs)
foreach(frames ${runs})
  set(reports)
  foreach(step ${STEPS})
    string(REPLACE "|" ";" parts "${step}")
    list(GET parts 0 f)
    list(GET parts 1 object)
    if(f EQUAL frames)
      list(APPEND reports --report-object ${object})
    endif()
  endforeach()
  set(data "${OUT}/menus-data-${frames}")
  file(REMOVE_RECURSE "${data}")
  run_play("${frames} frames" out --headless --test-scenes --scene "${SCENE}" --frames ${frames} --replay "${REPLAY}" --data "${data}"
           ${reports} --screenshot "${OUT}/menus-${frames}.png")
  foreach(step ${STEPS})
    string(REPLACE "|" ";" parts "${step}")
    list(GET parts 0 f)
    list(GET parts 2 expect)
    if(f EQUAL frames AND NOT out MATCHES "${expect}")
      message(FATAL_ERROR "after ${frames} frames the report\n${out}\ndoes not match ${expect}")
    endif()
  endforeach()
endforeach()

set(reports)
foreach(item ${RESTART_EXPECT})
  string(REPLACE "|" ";" parts "${item}")
  list(GET parts 0 object)
  list(APPEND reports --report-object ${object})
endforeach()
run_play(restart out --headless --test-scenes --scene "${SCENE}" --frames ${RESTART_FRAMES} --data "${OUT}/menus-data-${CHOICE_FRAMES}"
         ${reports} --screenshot "${OUT}/menus-restart.png")
foreach(item ${RESTART_EXPECT})
  string(REPLACE "|" ";" parts "${item}")
  list(GET parts 1 expect)
  if(NOT out MATCHES "${expect}")
    message(FATAL_ERROR "after the restart the report\n${out}\ndoes not match ${expect}")
  endif()
endforeach()
