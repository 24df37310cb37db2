/*
 * Three action targets turn a scene's trigger into a change of scene or level. LoadScene goes
 * straight to the scene manager and works once per instance, while LoadLevel and SelectLevel use
 * levelName and can be repeated. SelectLevel only passes the level on to another component.
 */
#include "game/loaders/TriggerLoadScene.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/services/VelmoraSession.h"

void TriggerLoadScene::Reflect(eng::TypeBuilder<TriggerLoadScene>& t) {
    t.Base<eng::Behaviour>()
        .Field("levelSelectLogic", &TriggerLoadScene::levelSelectLogic)
        .Field("sceneName", &TriggerLoadScene::sceneName)
        .Field("levelName", &TriggerLoadScene::levelName)
        .Target("LoadScene", &TriggerLoadScene::LoadScene)
        .Target("LoadLevel", &TriggerLoadScene::LoadLevel)
        .Target("SelectLevel", &TriggerLoadScene::SelectLevel);
}

void TriggerLoadScene::LoadScene() {
    if (_triggered) return;
    // Latched before the load is asked for, so a second trigger while the scene is still alive
    // does nothing.
    _triggered = true;
    // An empty name is filled from a text mesh on this object or below it, and sceneName keeps the
    // result.
    if (sceneName.empty())
        if (eng::TextMesh* mesh = gameObject()->GetComponentInChildren<eng::TextMesh>()) sceneName = mesh->text;
    // A name from a text mesh is only ever a scene name of the game, never a path.
    if (!eng::SceneManager::SceneExists(sceneName)) {
        D::Error("TriggerLoadScene on", gameObject()->name(), "names no scene of the game: \"" + sceneName + "\"",
                 gameObject());
        return;
    }
    eng::SceneManager::LoadScene(sceneName);
}

void TriggerLoadScene::LoadLevel() {
    if (levelName == LevelName::None) return;
    // The profile button is left alone on the way to either level select and hidden for other
    // levels.
    if (levelName != LevelName::LevelSelect && levelName != LevelName::LevelSelectExpansion)
        GamerProfileIcon::Hide();
    LevelManager::Instance().LoadLevel(levelName);
}

void TriggerLoadScene::SelectLevel() {
    eng::Component* logic = levelSelectLogic.get();
    // The message is found by name through the component's type information; a missing component,
    // type or message all end in the same error.
    const eng::MessageInfo* message = logic && logic->typeInfo() ? logic->typeInfo()->FindMessage("SelectLevel") : nullptr;
    if (!message) {
        D::Error("TriggerLoadScene on", gameObject()->name(), "has no level select logic to select", levelName,
                 gameObject());
        return;
    }
    message->invoke(logic, eng::EnumName(levelName));
}

ENG_REGISTER_TYPE(TriggerLoadScene);
