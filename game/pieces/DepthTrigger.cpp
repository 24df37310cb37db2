/*
 * Acts only when the entering collider's own object carries a Dragger.
 */
#include "game/pieces/DepthTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Dragger.h"

void DepthTrigger::Reflect(eng::TypeBuilder<DepthTrigger>& t) {
    t.Base<eng::Behaviour>().Field("depthChange", &DepthTrigger::depthChange);
}

void DepthTrigger::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* object = other.gameObject();
    Dragger* dragger = object ? object->GetComponent<Dragger>() : nullptr;
    if (!dragger) return;
    // Ended before the shift, because a snap still running could write its own position over it.
    dragger->EndSnapping();
    // A depthChange of 2 shifts by (2, -2, 2).
    object->transform()->Translate(GetOffset(depthChange), true);
}

ENG_REGISTER_TYPE(DepthTrigger);
