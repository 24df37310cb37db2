/*
 * Turns two plane transforms to suit the main camera's view direction each frame, then writes both
 * planes into the instantiated materials. The transforms must be posed before PlaneOf reads them
 * back. If the camera, a plane or a pivot is missing, nothing is written and the materials keep
 * their last planes.
 */
#include "game/finale/InsideBoxClip.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/fx/MaterialInstantiator.h"

using eng::Vector3;
namespace m = eng::math;

void InsideBoxClip::Reflect(eng::TypeBuilder<InsideBoxClip>& t) {
    t.Base<eng::Behaviour>()
        .Field("mats", &InsideBoxClip::mats)
        .Field("planeLeft", &InsideBoxClip::planeLeft)
        .Field("planeRight", &InsideBoxClip::planeRight)
        .Field("pivotLeft", &InsideBoxClip::pivotLeft)
        .Field("pivotRight", &InsideBoxClip::pivotRight);
}

eng::Vector4 InsideBoxClip::PlaneOf(const eng::Transform& plane) {
    const Vector3 n = m::Normalized(plane.up());
    // The fourth value is the plane's offset along its normal: an up of (0, 1, 0) at height 3
    // gives (0, 1, 0, 3).
    return {n.x, n.y, n.z, m::Dot(n, plane.position())};
}

void InsideBoxClip::SetUp(eng::Transform& transform, Vector3 up) {
    // A cross product of parallel directions is zero and points nowhere, so the transform then
    // keeps its rotation.
    if (m::SqrMagnitude(up) <= 0.0f) return;
    transform.SetRotation(m::FromToRotation(transform.up(), up) * transform.rotation());
}

void InsideBoxClip::Update() {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera || !planeLeft || !planeRight || !pivotLeft || !pivotRight) return;
    const Vector3 f = camera->transform()->forward();
    // The left plane keeps to the side of its hinge that faces the camera.
    const Vector3 hingeL = pivotLeft->forward();
    const float d = m::Dot(f, hingeL) < 0.0f ? -1.0f : 1.0f;
    // The cross product stands at right angles to both the hinge and the view, so the plane
    // contains both directions and is seen edge-on.
    SetUp(*planeLeft, m::Cross(hingeL * d, f));
    // An up that leans 90 degrees or more from the pivot's up is replaced by the pivot's right.
    if (m::Angle(planeLeft->up(), pivotLeft->up()) >= 90.0f) SetUp(*planeLeft, pivotLeft->right());
    SetUp(*planeRight, m::Cross(f, pivotRight->forward()));
    const eng::Vector4 left = PlaneOf(*planeLeft), right = PlaneOf(*planeRight);
    for (const auto& inst : mats) {
        if (!inst) continue;
        if (const auto& material = inst->instantiatedMaterial()) {
            material->SetVector("_Plane", left);
            material->SetVector("_Plane2", right);
        }
    }
}

ENG_REGISTER_TYPE(InsideBoxClip);
