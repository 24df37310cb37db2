/*
 * Tests one object's position against a box each update and starts the actions on the change from
 * outside to inside, with one flag serving both as edge detector and as the reported state.
 */
#include "game/triggers/ObjectProximityTrigger.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void ObjectProximityTrigger::Reflect(eng::TypeBuilder<ObjectProximityTrigger>& t) {
    t.Base<eng::Behaviour>()
        .Field("triggerObject", &ObjectProximityTrigger::triggerObject)
        .Field("triggerVolumeSize", &ObjectProximityTrigger::triggerVolumeSize)
        .Field("actions", &ObjectProximityTrigger::actions)
        .Field("triggerOnce", &ObjectProximityTrigger::triggerOnce);
}

void ObjectProximityTrigger::Update() {
    eng::GameObject* object = triggerObject.get();
    // Without an object the flag keeps its last value; losing the object does not re-arm.
    if (!object) return;
    const eng::Vector3 local = transform()->InverseTransformPoint(object->transform()->position());
    // A size of 1 accepts local coordinates strictly between -0.5 and 0.5, and a size of 0 on one
    // axis accepts nothing.
    const eng::Vector3 half = triggerVolumeSize * 0.5f;
    const bool inside = std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
    if (inside) {
        if (!_isTriggered) {
            _isTriggered = true;
            StartRoutine(actions.DoSequence());
        }
    } else if (!triggerOnce) {
        _isTriggered = false;
    }
}

ENG_REGISTER_TYPE(ObjectProximityTrigger);
