/*
 * Each update adds up 2 minus the local y of every source that is set and makes the sum the
 * column's local height, leaving x and z alone.
 */
#include "game/nsided/NSidedCubeColumn.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

namespace {
// The local height at which a source stands at rest.
constexpr float kSourceRestHeight = 2.0f;
}

void NSidedCubeColumn::Reflect(eng::TypeBuilder<NSidedCubeColumn>& t) {
    t.Base<eng::Behaviour>().Field("sources", &NSidedCubeColumn::sources);
}

void NSidedCubeColumn::Update() {
    float height = 0.0f;
    // A source above its rest height counts against the others: local heights of 1.5 and 2.5 add
    // 0.5 and -0.5, so the column stays at 0.
    for (auto& source : sources)
        if (source) height += kSourceRestHeight - source->localPosition().y;
    eng::Vector3 p = transform()->localPosition();
    p.y = height;
    transform()->SetLocalPosition(p);
}

ENG_REGISTER_TYPE(NSidedCubeColumn);
