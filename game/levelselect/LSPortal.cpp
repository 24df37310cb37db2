/*
 * Each update compares a rotator's angle with visibleAngle and moves the object to its local
 * origin or to inactivePosition.
 */
#include "game/levelselect/LSPortal.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/pieces/Rotatable.h"

void LSPortal::Reflect(eng::TypeBuilder<LSPortal>& t) {
    t.Base<eng::Behaviour>()
        .Field("sourceRotator", &LSPortal::sourceRotator)
        .Field("visibleAngle", &LSPortal::visibleAngle)
        .Field("visibleRange", &LSPortal::visibleRange)
        .Field("inactivePosition", &LSPortal::inactivePosition);
}

void LSPortal::Update() {
    if (!sourceRotator) return;
    // visibleRange is the reach to either side, with the limit excluded: by default 89 degrees
    // shows the object and 90 parks it.
    const bool visible = std::fabs(sourceRotator->currentAngle() - visibleAngle) < visibleRange;
    transform()->SetLocalPosition(visible ? eng::Vector3(0.0f) : inactivePosition);
}

ENG_REGISTER_TYPE(LSPortal);
