# Runs the play command (PLAY, arguments in ARGS) on an empty data folder DATA
# and checks that the stored settings mark LEVEL completed.
include(${CMAKE_CURRENT_LIST_DIR}/../game/play/RunPlay.cmake)
file(REMOVE_RECURSE "${DATA}")
separate_arguments(args UNIX_COMMAND "${ARGS}")
run_play("${LEVEL}" out ${args} --data "${DATA}")
expect_completed("play" "${DATA}" "${LEVEL}" "${out}\n${out_log}")
message(STATUS "${LEVEL} completed and stored")
