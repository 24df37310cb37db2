#pragma once
// Loading scenes by name. A name loads only when the project lists it
// (assets/project.json); its file is assets/scenes/<name>.scene.json, built
// through the checked path builder, so no name reaches a file outside that
// folder. A load replaces the active scene at the end of the frame; objects
// kept across loads stay.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SceneManager {
public:
    // Asks for the scene to be loaded at the end of this frame. False (and an
    // error) when the name is not a scene the game may load.
    static bool LoadScene(std::string_view name);
    // Loads now, outside the frame (start-up and tests).
    static bool LoadSceneNow(std::string_view name);
    static std::string ActiveSceneName();
    // The name is a scene the game may load and its file is there.
    static bool SceneExists(std::string_view name);
    // The file the name loads, or nullopt with why it does not (for a message
    // that follows "Scene \"<name>\" does not exist: ").
    static std::optional<std::filesystem::path> ScenePath(std::string_view name, std::string* why = nullptr);

    // For tests: scene files directly in `folder` also load by their plain
    // name (no folders, no ".."), though the project does not list them.
    // Listed names still come from assets/scenes. Forgotten at the runtime's reset.
    static void AddTestSceneFolder(const std::filesystem::path& folder);

    // Forgets resources nothing holds any more.
    static void UnloadUnusedAssets();
    // Nothing to collect in this runtime; kept so callers read as the design does.
    static void CollectGarbage() {}
};

} // namespace eng
