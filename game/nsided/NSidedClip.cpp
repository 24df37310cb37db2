/*
 * Start copies the plane transforms out of NSidedClipPlanes, and each LateUpdate turns them to the
 * camera and writes the resulting planes to the materials. A plane is held as its normal in xyz
 * and dot(normal, point on it) in w. The wall materials must be written before the floor ones,
 * because the floor step overwrites a side plane in _p0 or _p1.
 */
#include "game/nsided/NSidedClip.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/fx/MaterialInstantiator.h"

namespace {

void Write(const std::vector<eng::Ref<MaterialInstantiator>>& mats, const char* name, eng::Vector4 plane) {
    // An instantiator that has no material yet is passed over, and gets its planes in a later
    // frame once it has one.
    for (auto& m : mats)
        if (m && m->instantiatedMaterial()) m->instantiatedMaterial()->SetVector(name, plane);
}

} // namespace

void NSidedClipPlanes::Reflect(eng::TypeBuilder<NSidedClipPlanes>& t) {
    t.Base<eng::Behaviour>()
        .Field("planeL", &NSidedClipPlanes::planeL)
        .Field("planeR", &NSidedClipPlanes::planeR)
        .Field("planeTL", &NSidedClipPlanes::planeTL)
        .Field("planeTR", &NSidedClipPlanes::planeTR)
        .Field("planeBL", &NSidedClipPlanes::planeBL)
        .Field("planeBR", &NSidedClipPlanes::planeBR)
        .Field("pivot", &NSidedClipPlanes::pivot);
}

void NSidedClip::Reflect(eng::TypeBuilder<NSidedClip>& t) {
    t.Base<eng::Behaviour>()
        .Field("mats", &NSidedClip::mats)
        .Field("floorMats", &NSidedClip::floorMats)
        .Field("clipPlanes", &NSidedClip::clipPlanes);
}

void NSidedClip::Start() {
    // Leaving here keeps the plane references null, so LateUpdate returns early each frame.
    NSidedClipPlanes* planes = clipPlanes.get();
    if (!planes) {
        D::Error("NSidedClip: no NSidedClipPlanes is set; the room is not cut", gameObject());
        return;
    }
    _planeL = planes->planeL;
    _planeR = planes->planeR;
    _planeTL = planes->planeTL;
    _planeTR = planes->planeTR;
    _planeBL = planes->planeBL;
    _planeBR = planes->planeBR;
    _pivot = planes->pivot;
    // The room's parent takes the planes object's local rotation once, here; later turns of that
    // object are not followed.
    if (eng::Transform* parent = transform()->parent()) parent->SetLocalRotation(planes->transform()->localRotation());
}

eng::Vector4 NSidedClip::PlaneOf(eng::Transform* plane, eng::Vector3 normal) {
    _crossVec = normal;
    // The cross product of near-parallel directions is almost zero and gives no direction to turn
    // to, so the transform keeps its rotation.
    if (glm::dot(normal, normal) > 1e-10f)
        plane->SetRotation(eng::math::FromToRotation(eng::math::Up(), normal));
    // The normal is not unit length, but w scales with it: normal (2, 0, 0) at x = 3 gives w = 6,
    // still the plane x = 3.
    return {normal, glm::dot(normal, plane->position())};
}

void NSidedClip::LateUpdate() {
    eng::Camera* camera = eng::Camera::main();
    eng::Transform *l = _planeL.get(), *r = _planeR.get(), *tl = _planeTL.get(), *tr = _planeTR.get(),
                   *bl = _planeBL.get(), *br = _planeBR.get(), *pivot = _pivot.get();
    if (!camera || !l || !r || !tl || !tr || !bl || !br || !pivot) return;
    const eng::Vector3 f = _camForward = camera->transform()->forward();
    const eng::Vector3 up = eng::math::Up();
    // n4 is the negative of n2 and n5 the negative of n3, so each bottom cut has the opposite
    // normal to the top cut on the other side. When one of such a pair points up, the other points
    // down.
    const eng::Vector3 n2 = glm::cross(f, pivot->forward());
    const eng::Vector3 n3 = glm::cross(pivot->right(), f);
    const eng::Vector3 n4 = glm::cross(pivot->forward(), f);
    const eng::Vector3 n5 = glm::cross(f, pivot->right());
    // Both side planes run along the view with opposite normals: a camera forward of (0, 0, 1)
    // gives (-1, 0, 0) on the right and (1, 0, 0) on the left.
    _p0 = PlaneOf(r, glm::cross(f, up));
    _p1 = PlaneOf(l, glm::cross(up, f));
    _p2 = PlaneOf(tr, n2);
    _p3 = PlaneOf(tl, n3);
    _p4 = PlaneOf(bl, n4);
    _p5 = PlaneOf(br, n5);
    // The bottom cuts apply only while their normals point upward.
    if (glm::dot(n4, up) < 0.0f) _p4 = kDisabledPlane;
    if (glm::dot(n5, up) < 0.0f) _p5 = kDisabledPlane;

    Write(mats, "_Plane0", _p0);
    Write(mats, "_Plane1", _p1);
    if (!(glm::dot(n2, up) > 0.0f)) Write(mats, "_Plane2", _p2);
    if (!(glm::dot(n3, up) > 0.0f)) Write(mats, "_Plane3", _p3);
    if (!(glm::dot(n4, up) < 0.0f)) Write(mats, "_Plane4", _p4);
    if (!(glm::dot(n5, up) < 0.0f)) Write(mats, "_Plane5", _p5);

    // The floor keeps only the side cut of the side nearer the bottom of the screen.
    const float rightY = camera->WorldToScreenPoint(r->position()).y;
    const float leftY = camera->WorldToScreenPoint(l->position()).y;
    // With the right plane at screen height 200 and the left at 350, the right is lower, so the
    // left cut is dropped for the floor. At equal heights both cuts stay. The change lasts until
    // the next frame works the planes out again.
    if (rightY < leftY) _p1 = kDisabledPlane;
    else if (rightY > leftY) _p0 = kDisabledPlane;
    Write(floorMats, "_Plane0", _p0);
    Write(floorMats, "_Plane1", _p1);
    Write(floorMats, "_Plane4", _p4);
    Write(floorMats, "_Plane5", _p5);
}

ENG_REGISTER_TYPE(NSidedClipPlanes);
ENG_REGISTER_TYPE(NSidedClip);
