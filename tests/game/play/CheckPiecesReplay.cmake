# The test level TestPieces from outside. The project does not list test
# scenes, so PLAY runs it from an assets folder of its own under OUT that
# lists only TestPieces (the game's layers, tags and resources, the scene
# from ASSETS). It runs FRAMES frames still (base) and with the replay REPLAY
# (drags), each on a fresh data folder, reporting the objects of OBJECTS;
# EXPECT_<object> is where the drags must leave it, and every object named in
# MOVED must end elsewhere than it stands in the still run.
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
cmake_policy(SET CMP0057 NEW)
set(assets "${OUT}/pieces-assets")
file(REMOVE_RECURSE "${assets}")
file(MAKE_DIRECTORY "${assets}/scenes")
file(COPY "${ASSETS}/resources" "${ASSETS}/templates" DESTINATION "${assets}")
file(COPY "${ASSETS}/scenes/TestPieces.scene.json" DESTINATION "${assets}/scenes")
file(READ "${ASSETS}/project.json" project)
string(JSON project SET "${project}" scenes "[\"TestPieces\"]")
file(WRITE "${assets}/project.json" "${project}")

set(report)
foreach(object ${OBJECTS})
  list(APPEND report --report-object "${object}")
endforeach()
foreach(run base drags)
  set(replay)
  if(run STREQUAL "drags")
    set(replay --replay "${REPLAY}")
  endif()
  set(png "${OUT}/pieces-${run}.png")
  file(REMOVE "${png}")
  file(REMOVE_RECURSE "${OUT}/pieces-data-${run}")
  run_play(${run} out --headless --assets "${assets}" --scene TestPieces --frames ${FRAMES} ${replay}
           --screenshot "${png}" --data "${OUT}/pieces-data-${run}" ${report})
  foreach(object ${OBJECTS})
    string(REGEX MATCH "object ${object} at \\([^)]*\\)" line "${out}")
    if(NOT line)
      message(FATAL_ERROR "play (${run}) reported no position of ${object}\n${out}")
    endif()
    string(REGEX REPLACE "^object ${object} at " "" at_${run}_${object} "${line}")
  endforeach()
endforeach()

set(faults)
foreach(object ${OBJECTS})
  if(DEFINED EXPECT_${object} AND NOT at_drags_${object} STREQUAL EXPECT_${object})
    string(APPEND faults "${object} is at ${at_drags_${object}}, not ${EXPECT_${object}} (still: ${at_base_${object}})\n")
  endif()
  if(object IN_LIST MOVED AND at_drags_${object} STREQUAL at_base_${object})
    string(APPEND faults "${object} did not move from ${at_base_${object}}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
