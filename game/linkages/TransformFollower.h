/*
 * Holds the settings that LateUpdate reads afresh each frame. The four small actions only flip
 * flags, so their effect shows at the next LateUpdate, and stopping leaves the object where it is.
 */
#pragma once
// Copies another transform's rotation and, axis by axis, its position (times
// a multiplier, optionally clamped), after the frame's updates.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class TransformFollower : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TransformFollower>& t);

    void SetRotationOffset(float x, float y, float z);
    void EnableClampPosition() { clampPosition = true; }
    void DisableClampPosition() { clampPosition = false; }
    void StartFollowingPosition() { followPosition = true; }
    void StopFollowingPosition() { followPosition = false; }

    void Start() override;
    void LateUpdate() override;

    eng::Ref<eng::Transform> targetTransform;
    bool followRotation = true;
    bool followPosition = false;
    // These count only while followPosition is on; with all three false no coordinate is copied,
    // though clamping can still move the object.
    bool followX = false, followY = false, followZ = false;
    bool localSpace = true;
    float multiplier = 1.0f;
    eng::Vector3 rotationOffset{0.0f};
    // Quaternion form of rotationOffset, identity until SetRotationOffset runs.
    eng::Quaternion _rotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
    bool clampPosition = false;
    eng::Vector3 minPos{0.0f};
    eng::Vector3 maxPos{0.0f};
};
