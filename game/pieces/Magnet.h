#pragma once
// Catches followTarget when it comes within magnetEngageDistance, follows it
// exactly once it moves off again, and at a MagnetBlocker drops onto the
// whole-unit grid and lets it go. Each time it comes to rest it asks the
// navigation for one rescan.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/ITriggerReceiver.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class MeshRenderer;
class Transform;
}

class Magnet : public eng::Behaviour, public eng::ITriggerReceiver {
public:
    static void Reflect(eng::TypeBuilder<Magnet>& t);

    enum class followState { NONE = 0, FOLLOWING = 1, ENGAGING = 2, DISENGAGING = 3 };

    // Each coordinate rounded to the nearest whole number, halves to even.
    static eng::Vector3 snapVector3(eng::Vector3 input);
    void CheckNav();

    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;

    eng::Ref<eng::MeshRenderer> lightBeamMeshRenderer;
    eng::Ref<eng::Transform> followTarget;
    followState currentFollowState = followState::NONE;
    bool hasCheckedNav = false;
    bool movedLastFrame = false;
    float magnetEngageDistance = 0.1f;

private:
    // Distance to the target; a magnet without one is never near or far.
    bool TargetDistance(float& distance) const;
};
