#pragma once
// Marks an object that level data and scripts find by its object name
// (GameScene::GetSingleton).
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class SceneSingleton : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SceneSingleton>& t);
};
