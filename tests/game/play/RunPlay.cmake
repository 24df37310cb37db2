# run_play(LABEL OUT_VAR ARG...): runs the game binary PLAY with the
# arguments; a failing exit, a sanitizer report or a logged error stops the
# check, naming the run by LABEL. OUT_VAR receives what it printed.
function(run_play label out_var)
  execute_process(COMMAND "${PLAY}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "play (${label}) exited with ${rc}\n${out}\n${err}")
  endif()
  if(err MATCHES "AddressSanitizer|LeakSanitizer|runtime error|\\[error\\]")
    message(FATAL_ERROR "play (${label}) reported:\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# test_scene_assets(DIR SCENE): the project does not list test scenes, so a
# run of one uses an assets folder of its own at DIR listing only SCENE (the
# game's layers, tags and resources, the scene from ASSETS).
function(test_scene_assets dir scene)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/scenes")
  file(COPY "${ASSETS}/resources" "${ASSETS}/templates" DESTINATION "${dir}")
  file(COPY "${ASSETS}/scenes/${scene}.scene.json" DESTINATION "${dir}/scenes")
  file(READ "${ASSETS}/project.json" project)
  string(JSON project SET "${project}" scenes "[\"${scene}\"]")
  file(WRITE "${dir}/project.json" "${project}")
endfunction()
