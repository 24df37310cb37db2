# The records the build writes into the game's resources at configure time:
# the version text, the build time and the two build records, found by name
# like any resource (Folders::BuildResourcesPath points at the folder).
set(GAME_VERSION "1.0.0" CACHE STRING "The application's version text")
set(GAME_BUILD_NUMBER "0" CACHE STRING "The build's number")
set(GAME_SCRIPTING_SYMBOLS "VELMORA" CACHE STRING "The edition's symbols, recorded in BuildInfo")
set(GAME_BUILD_RESOURCES_DIR "${CMAKE_BINARY_DIR}/resources")

string(TIMESTAMP GAME_BUILD_TIME "%Y-%m-%d %H:%M:%S UTC" UTC)
if(DEFINED ENV{USER} AND NOT "$ENV{USER}" STREQUAL "")
  set(GAME_BUILT_BY_USER "$ENV{USER}")
else()
  set(GAME_BUILT_BY_USER "unknown")
endif()

# The scenes of the build, as the project lists them.
file(READ "${GAME_ASSETS_DIR}/project.json" _project)
string(JSON _sceneCount LENGTH "${_project}" scenes)
set(GAME_LEVEL_NAMES "")
set(GAME_LEVEL_PATHS "")
math(EXPR _last "${_sceneCount} - 1")
foreach(i RANGE ${_last})
  string(JSON _scene GET "${_project}" scenes ${i})
  if(i GREATER 0)
    string(APPEND GAME_LEVEL_NAMES ", ")
    string(APPEND GAME_LEVEL_PATHS ", ")
  endif()
  string(APPEND GAME_LEVEL_NAMES "\"${_scene}\"")
  string(APPEND GAME_LEVEL_PATHS "\"assets/scenes/${_scene}.scene.json\"")
endforeach()

set(_in "${CMAKE_CURRENT_LIST_DIR}/build-resources")
# The texts are read whole, so they are written without a line end.
file(WRITE "${GAME_BUILD_RESOURCES_DIR}/bundle-version.txt" "${GAME_VERSION}")
file(WRITE "${GAME_BUILD_RESOURCES_DIR}/build-time.txt" "${GAME_BUILD_TIME}")
configure_file("${_in}/BuildInfo.json.in" "${GAME_BUILD_RESOURCES_DIR}/BuildInfo.json" @ONLY)
configure_file("${_in}/VersionInfo.json.in" "${GAME_BUILD_RESOURCES_DIR}/VersionInfo.json" @ONLY)
