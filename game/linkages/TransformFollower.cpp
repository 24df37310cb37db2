/*
 * LateUpdate copies the target's pose once the frame's updates are done, in local or world space
 * as localSpace says. Rotation and position are handled separately, and each is written only when
 * it differs enough from the current value. The rotation offset is kept both as Euler angles and
 * as a quaternion, which SetRotationOffset keeps in step.
 */
#include "game/linkages/TransformFollower.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void TransformFollower::Reflect(eng::TypeBuilder<TransformFollower>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetTransform", &TransformFollower::targetTransform)
        .Field("followRotation", &TransformFollower::followRotation)
        .Field("followPosition", &TransformFollower::followPosition)
        .Field("followX", &TransformFollower::followX)
        .Field("followY", &TransformFollower::followY)
        .Field("followZ", &TransformFollower::followZ)
        .Field("localSpace", &TransformFollower::localSpace)
        .Field("multiplier", &TransformFollower::multiplier)
        .Field("rotationOffset", &TransformFollower::rotationOffset)
        .Field("clampPosition", &TransformFollower::clampPosition)
        .Field("minPos", &TransformFollower::minPos)
        .Field("maxPos", &TransformFollower::maxPos)
        .Target("EnableClampPosition", &TransformFollower::EnableClampPosition)
        .Target("DisableClampPosition", &TransformFollower::DisableClampPosition)
        .Target("StartFollowingPosition", &TransformFollower::StartFollowingPosition)
        .Target("StopFollowingPosition", &TransformFollower::StopFollowingPosition);
}

// Code that changes the offset after Start should come through here: LateUpdate uses only the
// quaternion, so writing the Euler field alone has no effect.
void TransformFollower::SetRotationOffset(float x, float y, float z) {
    rotationOffset = {x, y, z};
    _rotationOffset = eng::math::Euler(rotationOffset);
}

// Reflection fills in only the Euler angles, so the quaternion is built from them here.
void TransformFollower::Start() { SetRotationOffset(rotationOffset.x, rotationOffset.y, rotationOffset.z); }

void TransformFollower::LateUpdate() {
    const eng::Transform* target = targetTransform.get();
    if (!target) return;
    eng::Transform* self = transform();
    if (followRotation) {
        // Multiplying on the right applies the offset about the target's own axes.
        eng::Quaternion q = (localSpace ? target->localRotation() : target->rotation()) * _rotationOffset;
        eng::Quaternion now = localSpace ? self->localRotation() : self->rotation();
        // The dot product is the cosine of half the angle between the two, so turns below about
        // 0.16 degrees are not written.
        if (!(glm::dot(q, now) > 0.999999f)) localSpace ? self->SetLocalRotation(q) : self->SetRotation(q);
    }
    if (followPosition) {
        eng::Vector3 now = localSpace ? self->localPosition() : self->position();
        eng::Vector3 theirs = localSpace ? target->localPosition() : target->position();
        // Starting from the current position leaves the axes that aren't followed where they are.
        eng::Vector3 p = now;
        const bool follow[3] = {followX, followY, followZ};
        for (int i = 0; i < 3; ++i)
            if (follow[i]) p[i] = theirs[i] * multiplier;
        // The clamp covers all three axes, followed or not. The upper limit is applied last, so it
        // wins if minPos exceeds maxPos.
        if (clampPosition) p = glm::min(glm::max(p, minPos), maxPos);
        eng::Vector3 gap = p - now;
        // The gap is squared, so the threshold is a move of 0.00001 units.
        if (glm::dot(gap, gap) >= 1e-10f) localSpace ? self->SetLocalPosition(p) : self->SetPosition(p);
    }
}

ENG_REGISTER_TYPE(TransformFollower);
