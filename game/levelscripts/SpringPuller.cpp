/*
 * Runs a one-shot timer in LateUpdate: it arms when the slider rests undragged inside the
 * collider's bounds, disarms when the slider leaves, and starts the mover when the wait is over.
 */
#include "game/levelscripts/SpringPuller.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/movers/AutoMover.h"
#include "game/pieces/AxisDragger.h"

void SpringPuller::Reflect(eng::TypeBuilder<SpringPuller>& t) {
    t.Base<eng::Behaviour>()
        .Field("dragger", &SpringPuller::dragger)
        .Field("mover", &SpringPuller::mover)
        .Field("waitTime", &SpringPuller::waitTime);
}

void SpringPuller::Start() {
    _collider = GetComponent<eng::Collider>();
    if (!_collider) D::Error("SpringPuller on", gameObject()->name(), "has no collider; it never pulls", gameObject());
}

void SpringPuller::LateUpdate() {
    if (!_collider || !dragger) return;
    // Tests the slider's position as a single point, so its size plays no part.
    const bool inside = _collider->bounds().Contains(dragger->transform()->position());
    if (!_triggered && !dragger->dragging() && inside) {
        _triggered = true;
        _triggerStartTime = eng::Time::time();
    } else if (!inside) {
        _triggered = false;
    } else if (_triggered && eng::Time::time() - _triggerStartTime > waitTime) {
        // Disarming before the move starts keeps StartMove from being called every frame; a slider
        // still resting inside arms a fresh wait on the next frame.
        _triggered = false;
        if (mover) mover->StartMove();
    }
}

ENG_REGISTER_TYPE(SpringPuller);
