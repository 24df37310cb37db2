/*
 * Recomputes two planes from their transforms each frame and writes them to every listed material
 * that exists, so moving a transform moves the cut.
 */
#include "game/nsided/NSidedRoofClip.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/fx/MaterialInstantiator.h"

namespace {

// The plane through the transform with its up vector as unit normal.
eng::Vector4 PlaneOf(const eng::Transform& plane) {
    const eng::Vector3 n = eng::math::Normalized(plane.up());
    // The fourth component is the distance along the normal, not negated: up (0, 1, 0) at height 3
    // gives (0, 1, 0, 3).
    return {n, glm::dot(n, plane.position())};
}

} // namespace

void NSidedRoofClip::Reflect(eng::TypeBuilder<NSidedRoofClip>& t) {
    t.Base<eng::Behaviour>()
        .Field("mats", &NSidedRoofClip::mats)
        .Field("planeL", &NSidedRoofClip::planeL)
        .Field("planeR", &NSidedRoofClip::planeR);
}

void NSidedRoofClip::LateUpdate() {
    if (!planeL || !planeR) return;
    _p0 = PlaneOf(*planeL);
    _p1 = PlaneOf(*planeR);
    for (auto& m : mats) {
        // A material that does not exist yet is passed over and gets its planes in a later frame.
        if (!m || !m->instantiatedMaterial()) continue;
        m->instantiatedMaterial()->SetVector("_Plane", _p0);
        m->instantiatedMaterial()->SetVector("_Plane2", _p1);
    }
}

ENG_REGISTER_TYPE(NSidedRoofClip);
