/*
 * Starts a routine that frees unused resources, lets one frame pass, then opens the scene named in
 * a static string shared by all loaders. The name is copied after the frame wait, so a change made
 * before then still counts.
 */
#include "game/levels/SceneLoader.h"

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"

namespace {
const eng::ResetRegistration s_reset(100, [] { SceneLoader::nextLevelName.clear(); });
} // namespace

void SceneLoader::Reflect(eng::TypeBuilder<SceneLoader>& t) { t.Base<eng::Behaviour>(); }

void SceneLoader::Start() { StartRoutine(LoadNextLevel()); }

eng::Routine SceneLoader::LoadNextLevel() {
    eng::SceneManager::UnloadUnusedAssets();
    eng::SceneManager::CollectGarbage();
    co_yield eng::NextFrame{};
    std::string scene = nextLevelName;
    // The empty name is tested first, so a loader whose name was cleared by the reset falls back
    // without asking SceneExists.
    if (scene.empty() || !eng::SceneManager::SceneExists(scene)) {
        const std::string fallback = LevelManager::Instance().GetSceneName(LevelName::LevelSelect);
        D::Error("SceneLoader: there is no level scene \"" + scene + "\"; opening " + fallback + " instead", this);
        scene = fallback;
    }
    // The one line a run prints on its way: which level it enters.
    D::Log("Loading level", LevelManager::GetLevelNameForScene(scene), "(scene \"" + scene + "\")");
    eng::SceneManager::LoadScene(scene);
}

ENG_REGISTER_TYPE(SceneLoader);
