/*
 * Resolves a scene name to a file and hands World a callback that builds it, so both load calls
 * fail early, with the reason logged, when the name leads to no file. LoadScene only leaves a
 * request with World, while LoadSceneNow returns the outcome of the change. The test folders are
 * state shared by the whole process and are emptied at the runtime's reset.
 */
#include "engine/scene/SceneManager.h"

#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/Project.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSceneSuffix = ".scene.json";

// A function-local static is made on first use, so static initialisation order does not matter.
std::vector<fs::path>& TestFolders() {
    static std::vector<fs::path> folders;
    return folders;
}

const ResetRegistration s_reset(50, [] { TestFolders().clear(); });

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The result is false in every case; `why` may be null when the caller wants no reason.
bool Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

} // namespace

std::optional<fs::path> SceneManager::ScenePath(std::string_view name, std::string* why) {
    const std::string file = std::string(name) + std::string(kSceneSuffix);
    // A listed name is settled in this branch: if its file is missing, the test folders are not
    // tried.
    if (!name.empty() && Project::HasScene(name)) {
        const fs::path folder = Folders::AssetsPath() / "scenes";
        // A listed name is still only a file name: the project file is outside input too.
        auto path = SafePath::Join(folder, file);
        // The comma drops Refuse's false and returns nullopt.
        if (!path) return Refuse(why, "its name cannot name a file in " + folder.string()), std::nullopt;
        if (!IsFile(*path)) return Refuse(why, "the project lists it but " + path->string() + " is missing"), std::nullopt;
        return path;
    }
    // Test folders take plain names only; asked quietly, as most names are not there.
    if (!name.empty() && !SafePath::Problem(file)) {
        for (const fs::path& folder : TestFolders()) {
            auto path = SafePath::Join(folder, file);
            if (path && IsFile(*path)) return path;
        }
    }
    Refuse(why, "the project lists no such scene");
    return std::nullopt;
}

bool SceneManager::SceneExists(std::string_view name) { return ScenePath(name).has_value(); }

bool SceneManager::LoadScene(std::string_view name) {
    std::string why;
    auto path = ScenePath(name, &why);
    if (!path) {
        Log::Error("Scene \"" + std::string(name) + "\" does not exist: " + why);
        return false;
    }
    // The path is captured by value because the callback outlives this call. True means the
    // request was made; the build itself can still fail later.
    World::Get().RequestSceneChange(std::string(name), [p = *path](Scene& s) { return SceneFile::BuildFromFile(p, s); });
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    std::string why;
    auto path = ScenePath(name, &why);
    if (!path) {
        Log::Error("Scene \"" + std::string(name) + "\" does not exist: " + why);
        return false;
    }
    // Capturing by reference relies on the callback running before ChangeSceneNow returns.
    return World::Get().ChangeSceneNow(std::string(name), [&](Scene& s) { return SceneFile::BuildFromFile(*path, s); });
}

void SceneManager::AddTestSceneFolder(const fs::path& folder) { TestFolders().push_back(folder); }

std::string SceneManager::ActiveSceneName() { return World::Get().activeScene().name(); }

void SceneManager::UnloadUnusedAssets() { Resources::UnloadUnused(); }

} // namespace eng
