#pragma once
// Loading scenes by name from assets/scenes. A load replaces the active scene
// at the end of the frame; objects kept across loads stay.
#include <string>
#include <string_view>

namespace eng {

class SceneManager {
public:
    // Asks for the scene to be loaded at the end of this frame. False (and an
    // error) when no such scene file exists.
    static bool LoadScene(std::string_view name);
    // Loads now, outside the frame (start-up and tests).
    static bool LoadSceneNow(std::string_view name);
    static std::string ActiveSceneName();
    static bool SceneExists(std::string_view name);
    // Forgets resources nothing holds any more.
    static void UnloadUnusedAssets();
    // Nothing to collect in this runtime; kept so callers read as the design does.
    static void CollectGarbage() {}
};

} // namespace eng
