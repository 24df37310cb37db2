#pragma once
// A party hat: it shrinks on its floating parent when picked up, follows the
// heroine's hands, then blends onto her head; during her idol-replace clip
// it goes to her hands over the clip's first tenth and back over its last.
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T> class TypeBuilder;
class Material;
} // namespace eng

class CharacterLocomotion;
class OscillatingMover;

class HatPickup : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<HatPickup>& t);

    static constexpr const char* kIdolReplaceState = "IdolReplace";

    eng::Ref<eng::Transform> holdingOffset;
    eng::Ref<eng::Transform> onHeadOffset;
    eng::Ref<eng::Transform> _hatMeshTransform;
    float lerpSpeed = 3.0f;
    float hatShrinkTime = 1.0f;
    float hatShrinkEndOscillation = 0.1f;
    eng::AnimationCurve hatShrinkCurve = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    eng::Vector3 _onHeadScale{1.0f};
    std::vector<std::shared_ptr<eng::Material>> quennaMaterials;

    bool holding() const { return _holdHat; }
    bool onHead() const { return _hatOnHead; }
    bool shrinking() const { return _shrinking; }

    // The share of the holding pose at normalised time n of the idol-replace
    // clip: none up to 0.01, rising over the first tenth, all of it until
    // 0.9, falling over the last tenth.
    static float IdolReplaceBlend(float n);

    void LateUpdate() override;

    // ---- action targets (the same under fast-forward) ----
    void HoldHat();
    void HatOnHead();
    void ShrinkHat();

private:
    CharacterLocomotion* Heroine();
    void ApplyHoldingPose();
    void ShrinkStep();
    void HeadStep();

    eng::Ref<CharacterLocomotion> _quenna;
    bool _holdHat = false;
    bool _hatOnHead = false;
    float _lerpTime = 0.0f;
    bool _shrinking = false;
    eng::Ref<OscillatingMover> _floatParent;
    eng::Vector3 _floatScale{1.0f};
    eng::Vector3 _floatOscillation{0.0f};
    float _shrinkTime = 0.0f;
    // The heroine's clip player, whose idol-replace state the blend follows.
    eng::Ref<eng::Animation> _idolReplaceAnimation;
    bool _idolReplaceLookedUp = false;
};
