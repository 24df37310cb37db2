/*
 * Decides each frame which of two paired masks moves, by comparing how far the camera is from the
 * rest positions recorded in Start. Each mask decides for itself and reads the partner's recorded
 * start, not its current place, so the order in which the two run does not change the result.
 */
#include "game/nsided/NSidedMaskController.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/nsided/NSidedMarkers.h"

void NSidedMaskController::Reflect(eng::TypeBuilder<NSidedMaskController>& t) {
    t.Base<eng::Behaviour>()
        .Field("otherMask", &NSidedMaskController::otherMask)
        .Field("cam", &NSidedMaskController::cam);
}

void NSidedMaskController::Start() {
    _startPosition = transform()->localPosition();
    _forward = nsided::kViewDirection;
}

void NSidedMaskController::LateUpdate() {
    eng::Transform* self = transform();
    self->SetForward(_forward);
    // Going back to rest before the test keeps the slide from adding up over frames, and leaves
    // the mask at rest when a reference is missing.
    self->SetLocalPosition(_startPosition);
    if (!cam || !otherMask) return;
    const eng::Transform* parent = self->parent();
    // Rest positions are local, and both go through this mask's parent, so the pair is expected to
    // share one.
    auto toWorld = [parent](eng::Vector3 local) { return parent ? parent->TransformPoint(local) : local; };
    const eng::Vector3 k = cam->transform()->position();
    const float own = glm::distance(k, toWorld(_startPosition));
    const float other = glm::distance(k, toWorld(otherMask->startPosition()));
    if (own <= other) self->SetPosition(self->position() + _forward * kSlide);
}

ENG_REGISTER_TYPE(NSidedMaskController);
