/*
 * Turns a walker toward this object and asks it to play the named clip, with two routines that
 * also wait for that clip. Each action first settles which walker it works on, then goes through
 * StartAnimation, which faces before it requests. RunAnimation polls the walker's animation player
 * until the clip stops, while RunAnimationAfterLoop works out its waits from clip lengths.
 */
#include "game/character/CustomAnimTarget.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/character/BaseLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"

namespace {

// The normalised direction from one point to another; zero when nearer than 0.00001.
eng::Vector3 DirectionTo(eng::Vector3 from, eng::Vector3 to) {
    eng::Vector3 d = to - from;
    float length = glm::length(d);
    return length < 0.00001f ? eng::Vector3(0.0f) : d / length;
}

// The wrap mode is looked up in the state, then its clip, then the player, moving on only while it
// is Default. Default in all three does not count as looping.
bool Loops(const eng::Animation& player, const eng::AnimationState& state) {
    eng::ClipWrapMode mode = state.wrapMode();
    if (mode == eng::ClipWrapMode::Default && state.clip()) mode = state.clip()->wrapMode;
    if (mode == eng::ClipWrapMode::Default) mode = player.wrapMode;
    return mode == eng::ClipWrapMode::Loop;
}

} // namespace

void CustomAnimTarget::Reflect(eng::TypeBuilder<CustomAnimTarget>& t) {
    t.Base<eng::Behaviour>()
        .Field("animName", &CustomAnimTarget::animName)
        .Field("ignoreNav", &CustomAnimTarget::ignoreNav)
        .Field("doBlend", &CustomAnimTarget::doBlend)
        .Field("character", &CustomAnimTarget::character)
        .Field("faceTarget", &CustomAnimTarget::faceTarget)
        .Field("detachHat", &CustomAnimTarget::detachHat)
        .Field("dropShadowPosition", &CustomAnimTarget::dropShadowPosition)
        .Field("startNormalizeTime", &CustomAnimTarget::startNormalizeTime)
        .Target("FaceHere", &CustomAnimTarget::FaceHere)
        .Target("StartAnimation", &CustomAnimTarget::StartAnimation)
        .Target("RunAnimation", &CustomAnimTarget::RunAnimation)
        .Target("RunAnimationAfterLoop", &CustomAnimTarget::RunAnimationAfterLoop);
}

// A walker already set is kept. The actions call this again, so a player that did not exist at
// Start is still found later.
void CustomAnimTarget::EnsureCharacter() {
    if (character) return;
    if (eng::GameObject* player = GameScene::player()) character = player->GetComponent<BaseLocomotion>();
}

void CustomAnimTarget::FaceHere() {
    EnsureCharacter();
    BaseLocomotion* walker = character.get();
    if (!walker) return;
    NavBrushComponent* brush = walker->currentBrush();
    // Measured from the centre of her brush, so being partway through a step does not skew the
    // direction; StartAnimation measures from the walker itself.
    eng::Vector3 from = brush ? brush->transform()->position() : walker->transform()->position();
    walker->FaceDirection(DirectionTo(from, transform()->position()));
}

void CustomAnimTarget::StartAnimation() {
    EnsureCharacter();
    BaseLocomotion* walker = character.get();
    if (!walker) return;
    if (faceTarget) walker->FaceDirection(DirectionTo(walker->transform()->position(), transform()->position()));
    walker->RequestCustomAnim(animName, ignoreNav, doBlend, detachHat, dropShadowPosition.get(), startNormalizeTime);
}

eng::Routine CustomAnimTarget::RunAnimation() {
    EnsureCharacter();
    StartAnimation();
    // A frame passes before the first check, so a clip that has not begun yet is not taken for a
    // finished one.
    co_yield eng::NextFrame{};
    while (true) {
        BaseLocomotion* walker = character.get();
        eng::Animation* player = walker ? walker->animSystem.get() : nullptr;
        if (!player || !player->IsPlaying(animName)) break;
        co_yield eng::NextFrame{};
    }
}

eng::Routine CustomAnimTarget::RunAnimationAfterLoop() {
    EnsureCharacter();
    BaseLocomotion* walker = character.get();
    if (eng::Animation* player = walker ? walker->animSystem.get() : nullptr) {
        for (const eng::AnimationState& state : *player) {
            if (!state.clip() || !Loops(*player, state) || !player->IsPlaying(state.clip()->name)) continue;
            // The rest of the running loop, one frame early.
            float length = state.length();
            // With a 2 second loop at time 5.5, fmod gives 1.5 and 0.5 remains. A zero length
            // skips fmod, which would return NaN.
            float rest = length > 0.0f ? length - std::fmod(state.time(), length) : 0.0f;
            co_yield eng::Seconds{rest - eng::Time::deltaTime()};
            // Leaving here also keeps the iteration from resuming over states that may have
            // changed during the wait.
            break;
        }
    }
    StartAnimation();
    co_yield eng::NextFrame{};
    // Fetched again because the walker may have gone during the waits.
    walker = character.get();
    if (eng::Animation* player = walker ? walker->animSystem.get() : nullptr)
        if (eng::AnimationState* state = player->GetState(animName))
            co_yield eng::Seconds{state->length() - state->time() - eng::Time::deltaTime()};
}

ENG_REGISTER_TYPE(CustomAnimTarget);
