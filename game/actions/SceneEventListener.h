#pragma once
// Runs its sequence each time the scene event it names is sent. It subscribes
// when it starts and stays subscribed for the life of the scene.
#include "game/actions/TriggerableActionSequence.h"
#include "game/scene/SceneEvent.h"

namespace eng { template <class T> class TypeBuilder; }

class SceneEventListener : public TriggerableActionSequence {
public:
    static void Reflect(eng::TypeBuilder<SceneEventListener>& t);

    SceneEvent eventName = SceneEvent::QuitLevel;

    void Start() override;
};
