#pragma once
// How level and menu data leave a scene: load a scene by name (once), load a
// catalogue level through the level manager, or hand a level to the level
// select's door logic.
//
// The level select's logic lives in a library above this one: it is reached
// through its one-text message "SelectLevel" (the level's value name).
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/levelnames/LevelName.h"

namespace eng { class Component; template <class T> class TypeBuilder; }

class TriggerLoadScene : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TriggerLoadScene>& t);

    eng::Ref<eng::Component> levelSelectLogic;
    std::string sceneName;
    LevelName levelName = LevelName::None;
    bool _triggered = false;

    void LoadScene();
    void LoadLevel();
    void SelectLevel();
};
