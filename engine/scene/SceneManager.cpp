#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

namespace eng {

bool SceneManager::SceneExists(std::string_view name) { return SceneFile::Exists(name); }

bool SceneManager::LoadScene(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("Scene \"" + std::string(name) + "\" does not exist");
        return false;
    }
    std::string n(name);
    World::Get().RequestSceneChange(n, [n](Scene& s) { return SceneFile::BuildFromAssets(n, s); });
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    std::string n(name);
    return World::Get().ChangeSceneNow(n, [n](Scene& s) { return SceneFile::BuildFromAssets(n, s); });
}

std::string SceneManager::ActiveSceneName() { return World::Get().activeScene().name(); }

void SceneManager::UnloadUnusedAssets() { Resources::UnloadUnused(); }

} // namespace eng
