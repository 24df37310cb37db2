/*
 * Moves a hat through flags that its action targets set and LateUpdate reads. While shrinking it
 * changes the floating parent, not the hat; once held, the hat's own transform follows the
 * heroine's hat bone, and the mesh below it takes either the holding pose or the blend towards the
 * head. ShrinkHat needs the floating parent, so it has to come before HoldHat, which puts the hat
 * under the heroine. HatOnHead does not end the holding: the bone is still followed, and only the
 * mesh changes its pose.
 */
#include "game/photo/HatPickup.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/props/OscillatingMover.h"
#include "game/scene/GameScene.h"

using eng::Vector3;
using eng::math::Clamp;

void HatPickup::Reflect(eng::TypeBuilder<HatPickup>& t) {
    t.Base<eng::Behaviour>()
        .Field("holdingOffset", &HatPickup::holdingOffset)
        .Field("onHeadOffset", &HatPickup::onHeadOffset)
        .Field("_hatMeshTransform", &HatPickup::_hatMeshTransform)
        .Field("lerpSpeed", &HatPickup::lerpSpeed)
        .Field("hatShrinkTime", &HatPickup::hatShrinkTime)
        .Field("hatShrinkEndOscillation", &HatPickup::hatShrinkEndOscillation)
        .Field("hatShrinkCurve", &HatPickup::hatShrinkCurve)
        .Field("_onHeadScale", &HatPickup::_onHeadScale)
        .Field("quennaMaterials", &HatPickup::quennaMaterials)
        .Target("HoldHat", &HatPickup::HoldHat)
        .Target("HatOnHead", &HatPickup::HatOnHead)
        .Target("ShrinkHat", &HatPickup::ShrinkHat);
}

float HatPickup::IdolReplaceBlend(float n) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(n > 0.01f)) return 0.0f;
    float b = 1.0f;
    if (n < 0.1f) b = n / 0.1f;
    else if (n > 0.9f) b = 1.0f - (n - 0.9f) / 0.1f;
    return Clamp(b, 0.0f, 1.0f);
}

CharacterLocomotion* HatPickup::Heroine() {
    if (!_quenna)
        if (eng::GameObject* player = GameScene::player()) _quenna = player->GetComponent<CharacterLocomotion>();
    return _quenna.get();
}

void HatPickup::ApplyHoldingPose() {
    eng::Transform* mesh = _hatMeshTransform.get();
    const eng::Transform* hold = holdingOffset.get();
    if (!mesh || !hold) return;
    mesh->SetLocalPosition(hold->localPosition());
    mesh->SetLocalRotation(hold->localRotation());
    mesh->SetLocalScale(hold->localScale());
}

void HatPickup::HoldHat() {
    CharacterLocomotion* quenna = Heroine();
    // Leaves before any state changes, so the call can simply be made again later.
    if (!quenna) {
        D::Warn("Hat: no heroine to hold the hat yet", this);
        return;
    }
    eng::Transform* hands = quenna->transform()->Find("Quenna/QuennaArmature");
    if (!hands) {
        D::Error("Hat: the heroine has no Quenna/QuennaArmature; the hat goes on her object", this);
        hands = quenna->transform();
    }
    transform()->SetParent(hands);
    // Set after the parent change, so the hat sits exactly on its new parent whatever offset it
    // had before.
    transform()->SetLocalRotation(eng::math::Identity());
    transform()->SetLocalPosition(Vector3(0.0f));
    ApplyHoldingPose();
    _lerpTime = 0.0f;
    _holdHat = true;
}

void HatPickup::HatOnHead() {
    _hatOnHead = true;
    // HeadStep adds up its blend from here, so a repeated call starts the blend again from
    // wherever the mesh is.
    _lerpTime = 0.0f;
}

void HatPickup::ShrinkHat() {
    eng::Transform* parent = transform()->parent();
    OscillatingMover* mover = parent ? parent->gameObject()->GetComponent<OscillatingMover>() : nullptr;
    if (!mover) {
        D::Error("Hat: its parent has no OscillatingMover to shrink", this);
        return;
    }
    _floatParent = mover;
    if (const eng::Camera* cam = eng::Camera::main())
        if (glm::dot(cam->transform()->forward(), parent->forward()) < 0.0f)
            mover->MoveCentreOfMotion(Vector3(-1.0f, 1.0f, -1.0f));
    // The starting values are kept so that each step blends from a fixed start, which makes the
    // result depend on the elapsed time and not on the number of frames.
    _floatScale = parent->localScale();
    _floatOscillation = mover->deltaPosition;
    _shrinking = true;
    _shrinkTime = 0.0f;
}

void HatPickup::ShrinkStep() {
    OscillatingMover* mover = _floatParent.get();
    if (!mover) {
        _shrinking = false;
        return;
    }
    // A shrink time of zero or less goes straight to the end pose in one step. The time is
    // advanced after its use, so the first step shows the start of the curve, and the step that
    // reaches t = 1 still applies the end pose before the flag is cleared. Halfway along a linear
    // curve, a scale going from 3 to 1 stands at 2.
    const float t = hatShrinkTime > 0.0f ? Clamp(_shrinkTime / hatShrinkTime, 0.0f, 1.0f) : 1.0f;
    const float a = Clamp(hatShrinkCurve.Evaluate(t), 0.0f, 1.0f);
    mover->transform()->SetLocalScale(_floatScale + (_onHeadScale - _floatScale) * a);
    mover->deltaPosition = _floatOscillation + (eng::math::Up() * hatShrinkEndOscillation - _floatOscillation) * a;
    if (t >= 1.0f) _shrinking = false;
    _shrinkTime += eng::Time::deltaTime();
}

void HatPickup::HeadStep() {
    eng::Transform* mesh = _hatMeshTransform.get();
    const eng::Transform* head = onHeadOffset.get();
    if (!mesh || !head) return;
    _lerpTime += lerpSpeed * eng::Time::deltaTime();
    const float t = Clamp(_lerpTime, 0.0f, 1.0f);
    // Blends from the current pose, not a stored one, with a share that grows each frame. At speed
    // 3 and 60 frames a second the shares are 0.05, 0.10 and so on, and after a third of a second
    // the mesh is on the head.
    mesh->SetLocalPosition(eng::math::Lerp(mesh->localPosition(), head->localPosition(), t));
    mesh->SetLocalScale(eng::math::Lerp(mesh->localScale(), head->localScale(), t));
    mesh->SetLocalRotation(eng::math::Slerp(mesh->localRotation(), head->localRotation(), t));

    // The flag records the attempt, not its success, so a heroine without a clip player is not
    // searched every frame.
    if (!_idolReplaceLookedUp) {
        _idolReplaceLookedUp = true;
        if (CharacterLocomotion* quenna = Heroine()) _idolReplaceAnimation = quenna->gameObject()->GetComponent<eng::Animation>();
    }
    const eng::Animation* clips = _idolReplaceAnimation.get();
    const eng::AnimationState* state = clips ? clips->GetState(kIdolReplaceState) : nullptr;
    const eng::Transform* hold = holdingOffset.get();
    if (!state || !hold) return;
    const float n = state->normalizedTime();
    // Without this return a blend of 0 would put the mesh on the head at once and cut short the
    // blend above.
    if (!(n > 0.01f)) return;
    const float b = IdolReplaceBlend(n);
    mesh->SetLocalPosition(head->localPosition() + (hold->localPosition() - head->localPosition()) * b);
    mesh->SetLocalRotation(eng::math::Slerp(head->localRotation(), hold->localRotation(), b));
}

void HatPickup::LateUpdate() {
    if (_shrinking) ShrinkStep();
    if (_holdHat) {
        if (CharacterLocomotion* quenna = Heroine())
            if (const eng::Transform* bone = quenna->HatBone.get())
                transform()->SetPositionAndRotation(bone->position(), bone->rotation());
        // From HatOnHead on the pose must not be reapplied, because HeadStep builds on the mesh
        // pose of the previous frame.
        if (!_hatOnHead) ApplyHoldingPose();
    }
    if (_hatOnHead) HeadStep();
}

ENG_REGISTER_TYPE(HatPickup);
