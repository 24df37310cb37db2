/*
 * Drives the thunderbird as a small state machine. The action targets only set _animState;
 * LateUpdate does the work, starting the state's clip through UpdateAnimation and moving on when
 * ClipEnded says so. Born leads to Idle, and PickUpQuenna leads to TakeOff and then None.
 * _prevState remembers the last state whose clip was started.
 */
#include "game/storyteller/ThunderbirdController.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

ENG_REGISTER_ENUM(ThunderbirdController::AnimState,
                  {{"None", ThunderbirdController::AnimState::None}, {"Idle", ThunderbirdController::AnimState::Idle},
                   {"Born", ThunderbirdController::AnimState::Born},
                   {"PickUpQuenna", ThunderbirdController::AnimState::PickUpQuenna},
                   {"TakeOff", ThunderbirdController::AnimState::TakeOff},
                   {"Fly", ThunderbirdController::AnimState::Fly}});

void ThunderbirdController::Reflect(eng::TypeBuilder<ThunderbirdController>& t) {
    t.Base<eng::Behaviour>()
        .Field("animSystem", &ThunderbirdController::animSystem)
        .Field("_animState", &ThunderbirdController::_animState)
        .Target("Born", &ThunderbirdController::Born)
        .Target("PickUpQuenna", &ThunderbirdController::PickUpQuenna);
}

void ThunderbirdController::Start() {
    // Both states are set here, so a state loaded from level data does not survive Start.
    _prevState = _animState = AnimState::None;
    _thunderbirdRenderer = gameObject()->GetComponentInChildren<eng::Renderer>(true);
    if (eng::Renderer* body = _thunderbirdRenderer.get()) body->gameObject()->SetActive(false);
    // Idle has no follow-up state in LateUpdate, so its clip must loop to keep the creature moving
    // until an action changes the state.
    if (eng::Animation* anim = animSystem.get())
        if (eng::AnimationState* idle = anim->GetState("Idle")) idle->SetWrapMode(eng::ClipWrapMode::Loop);
}

void ThunderbirdController::UpdateAnimation(std::string_view clip) {
    // LateUpdate calls this every frame; comparing the states keeps the clip from restarting each
    // time.
    if (_animState == _prevState) return;
    _prevState = _animState;
    if (eng::Animation* anim = animSystem.get()) anim->Play(clip);
}

bool ThunderbirdController::ClipEnded() const {
    const eng::Animation* anim = animSystem.get();
    // A missing clip player counts as ended, so Born still reaches Idle and PickUpQuenna still
    // runs through to None.
    return !anim || !anim->isPlaying();
}

void ThunderbirdController::LateUpdate() {
    switch (_animState) {
    case AnimState::Idle: UpdateAnimation("Idle"); break;
    case AnimState::Born:
        if (eng::Renderer* body = _thunderbirdRenderer.get()) body->gameObject()->SetActive(true);
        // The clip must be started before ClipEnded is asked. In the other order, a player with
        // nothing running yet would report an end and the birth would be skipped.
        UpdateAnimation("Born");
        if (ClipEnded()) _animState = AnimState::Idle;
        break;
    case AnimState::PickUpQuenna:
        UpdateAnimation("PickUpQuenna");
        // The new state is acted on in the next LateUpdate, since this switch has already chosen
        // its case; TakeOff's clip therefore starts one frame later.
        if (ClipEnded()) _animState = AnimState::TakeOff;
        break;
    case AnimState::TakeOff:
        UpdateAnimation("TakeOff");
        if (ClipEnded()) _animState = AnimState::None;
        break;
    // Neither state starts or stops a clip, and _prevState keeps the last state that did.
    case AnimState::None:
    case AnimState::Fly: break;
    }
    if (eng::Animation* anim = animSystem.get()) anim->Sample();
}

ENG_REGISTER_TYPE(ThunderbirdController);
