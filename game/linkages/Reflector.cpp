/*
 * Mirrors one transform onto another through this object's local space. Start builds the clamp box
 * once from the two marker points, so moving a marker later changes nothing. LateUpdate then reads
 * the master after the frame's updates, flips and clamps its position, and writes the slave in
 * world space.
 */
#include "game/linkages/Reflector.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void Reflector::Reflect(eng::TypeBuilder<Reflector>& t) {
    t.Base<eng::Behaviour>()
        .Field("master", &Reflector::master)
        .Field("slave", &Reflector::slave)
        .Field("clampYMinPoint", &Reflector::clampYMinPoint)
        .Field("clampYMaxPoint", &Reflector::clampYMaxPoint);
}

void Reflector::Start() {
    clampMin = {-10000.0f, -10000.0f, 1.0f};
    clampMax = {10000.0f, 10000.0f, 10000.0f};
    const eng::Transform* a = clampYMinPoint.get();
    const eng::Transform* b = clampYMaxPoint.get();
    if (!a || !b) return;
    eng::Vector3 pa = transform()->InverseTransformPoint(a->position());
    eng::Vector3 pb = transform()->InverseTransformPoint(b->position());
    // Only x and y come from the markers, in whichever order they stand; z keeps its limits of 1
    // and 10000.
    for (int i = 0; i < 2; ++i) {
        clampMin[i] = std::min(pa[i], pb[i]);
        clampMax[i] = std::max(pa[i], pb[i]);
    }
}

void Reflector::LateUpdate() {
    const eng::Transform* m = master.get();
    eng::Transform* s = slave.get();
    if (!m || !s) return;
    eng::Vector3 p = transform()->InverseTransformPoint(m->position());
    // A master at local z -3 puts the slave at 3; one at z 5 flips to -5 and is clamped to 1.
    eng::Vector3 mirrored = glm::clamp(eng::Vector3(p.x, p.y, -p.z), clampMin, clampMax);
    s->SetPosition(transform()->TransformPoint(mirrored));
    eng::Vector3 e = m->eulerAngles();
    s->SetEulerAngles({e.x, -e.y, e.z});
}

ENG_REGISTER_TYPE(Reflector);
