/*
 * The action AssignNewParent walks the child list, skips empty references and hangs the rest under
 * parentTransform, with two flags choosing whether local position and rotation are then cleared.
 */
#include "game/linkages/Reparenter.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void Reparenter::Reflect(eng::TypeBuilder<Reparenter>& t) {
    t.Base<eng::Behaviour>()
        .Field("parentTransform", &Reparenter::parentTransform)
        .Field("childTransforms", &Reparenter::childTransforms)
        .Field("setLocalPositionZero", &Reparenter::setLocalPositionZero)
        .Field("setLocalRotationZero", &Reparenter::setLocalRotationZero)
        .Target("AssignNewParent", &Reparenter::AssignNewParent);
}

void Reparenter::AssignNewParent() {
    for (const auto& ref : childTransforms) {
        eng::Transform* child = ref.get();
        if (!child) continue;
        // Reparenting must come before the resets: they are relative to the new parent, and
        // keeping the world placement afterwards would overwrite them.
        child->SetParent(parentTransform.get(), true);
        if (setLocalPositionZero) child->SetLocalPosition(eng::Vector3(0.0f));
        if (setLocalRotationZero) child->SetLocalRotation(eng::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

ENG_REGISTER_TYPE(Reparenter);
