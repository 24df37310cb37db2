# Photo mode played from outside: PLAY runs the test scene SCENE with REPLAY for FRAMES
# frames on a fresh data folder DATA; the capture must then be a PNG file
# "<DATA>/screenshot.png" of WIDTH x HEIGHT RGB pixels (the viewport's size).
include(${CMAKE_CURRENT_LIST_DIR}/RunPlay.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../support/CheckPngSize.cmake)
file(MAKE_DIRECTORY "${OUT}")
file(REMOVE_RECURSE "${DATA}")
run_play(photo out --headless --test-scenes --scene "${SCENE}" --frames ${FRAMES} --replay "${REPLAY}" --data "${DATA}"
         --screenshot "${OUT}/photo-preview.png")
set(png "${DATA}/screenshot.png")
if(NOT EXISTS "${png}")
  message(FATAL_ERROR "photo mode saved no screenshot at ${png}\n${out}")
endif()
check_png_size("${png}" ${WIDTH} ${HEIGHT})
# The header chunk's bit depth and colour type: 8-bit RGB.
file(READ "${png}" format OFFSET 24 LIMIT 2 HEX)
if(NOT format STREQUAL "0802")
  message(FATAL_ERROR "the screenshot is not 8-bit RGB (depth and colour type ${format})")
endif()
