/*
 * Builds two upright planes each frame from the main camera's forward direction and the doorway's
 * two edges, then writes them to every material in mats that has been instantiated. The camera's
 * position plays no part.
 */
#include "game/levelscripts/TwisterEndRoomClip.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/fx/MaterialInstantiator.h"

void TwisterEndRoomClip::Reflect(eng::TypeBuilder<TwisterEndRoomClip>& t) {
    t.Base<eng::Behaviour>()
        .Field("doorway", &TwisterEndRoomClip::doorway)
        .Field("mats", &TwisterEndRoomClip::mats)
        .Field("result", &TwisterEndRoomClip::result);
}

void TwisterEndRoomClip::LateUpdate() {
    const eng::Camera* camera = eng::Camera::main();
    if (!doorway || !camera) return;
    const eng::Vector3 f = camera->transform()->forward();
    const eng::Vector3 up{0.0f, 1.0f, 0.0f};
    const eng::Transform* frame = doorway->parent();
    auto world = [&](eng::Vector3 side) {
        // The side offsets are added in the space of the doorway's parent, so the doorway's own
        // rotation and scale do not move the edges.
        const eng::Vector3 local = doorway->localPosition() + side;
        return frame ? frame->TransformPoint(local) : local;
    };
    const eng::Vector3 left = world(_left), right = world(_right);
    // Both normals keep their length: the shader only tests the sign.
    const eng::Vector3 n = eng::math::Cross(up, f), m = eng::math::Cross(f, up);
    // The first three components are the normal and the fourth is its dot product with a point on
    // the plane. With the camera facing (0, 0, 1), n is (1, 0, 0) and m is (-1, 0, 0), so edges at
    // x 0.5 and -0.5 both give a fourth component of 0.5.
    const eng::Vector4 rightPlane{n, eng::math::Dot(n, right)}, leftPlane{m, eng::math::Dot(m, left)};
    for (const auto& instantiator : mats) {
        if (!instantiator || !instantiator->instantiatedMaterial()) continue;
        instantiator->instantiatedMaterial()->SetVector("_Plane", rightPlane);
        instantiator->instantiatedMaterial()->SetVector("_Plane2", leftPlane);
        result = leftPlane;
    }
}

ENG_REGISTER_TYPE(TwisterEndRoomClip);
