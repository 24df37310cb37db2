# check_png_size(FILE WIDTH HEIGHT): stops the check unless FILE is a PNG
# image of WIDTH x HEIGHT pixels (read from its header chunk).
function(check_png_size f w h)
  file(READ "${f}" magic LIMIT 8 HEX)
  if(NOT magic STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${f} is not a PNG (${magic})")
  endif()
  # The IHDR chunk's width and height, big-endian, from byte 16.
  file(READ "${f}" size OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${size}" 0 8 wh)
  string(SUBSTRING "${size}" 8 8 hh)
  math(EXPR fw "0x${wh}")
  math(EXPR fh "0x${hh}")
  if(NOT fw EQUAL w OR NOT fh EQUAL h)
    message(FATAL_ERROR "${f} is ${fw} x ${fh}, expected ${w} x ${h}")
  endif()
endfunction()
