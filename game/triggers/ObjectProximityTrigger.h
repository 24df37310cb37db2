#pragma once
// Runs its actions when the trigger object's position enters the box of
// triggerVolumeSize centred on this object (in its local space, faces
// outside). Unless triggerOnce, leaving re-arms it.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}

class ObjectProximityTrigger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ObjectProximityTrigger>& t);

    eng::Ref<eng::GameObject> triggerObject;
    eng::Vector3 triggerVolumeSize{1.0f, 1.0f, 1.0f};
    ActionSequence actions;
    bool triggerOnce = false;

    bool isTriggered() const { return _isTriggered; }

    void Update() override;

private:
    bool _isTriggered = false;
};
