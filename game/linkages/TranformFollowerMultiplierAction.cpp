/*
 * Start caches the TransformFollower on the same object, and the action copies _multiplier into
 * it. The follower reads the new value in its next LateUpdate that copies a position.
 */
#include "game/linkages/TranformFollowerMultiplierAction.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/linkages/TransformFollower.h"

void TranformFollowerMultiplierAction::Reflect(eng::TypeBuilder<TranformFollowerMultiplierAction>& t) {
    t.Base<eng::Behaviour>()
        .Field("_multiplier", &TranformFollowerMultiplierAction::_multiplier)
        .Target("SetMultiplierToTransformFollow", &TranformFollowerMultiplierAction::SetMultiplierToTransformFollow);
}

void TranformFollowerMultiplierAction::Start() { _follower = gameObject()->GetComponent<TransformFollower>(); }

void TranformFollowerMultiplierAction::SetMultiplierToTransformFollow() {
    // Looks again when the reference is empty, which covers an action fired before Start or a
    // follower added after it.
    if (!_follower) _follower = gameObject()->GetComponent<TransformFollower>();
    if (TransformFollower* f = _follower.get()) f->multiplier = _multiplier;
    else D::Error("TranformFollowerMultiplierAction on", gameObject()->name(), "has no TransformFollower beside it");
}

ENG_REGISTER_TYPE(TranformFollowerMultiplierAction);
