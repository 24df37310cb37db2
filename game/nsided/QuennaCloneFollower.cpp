/*
 * Copies a character's place, rotation and running clips onto a clone each frame, carrying her
 * position from the frame of her room into that of the clone's holder. Start gathers the room
 * roots, the player, the shadow copy and the renderers, and sets _ready last; LateUpdate does
 * nothing before that. The two room references persist between frames, so a frame without a match
 * goes on using the last room found. Separately, an action can start TrySwap, which gives the
 * teleport the brush below the clone.
 */
#include "game/nsided/QuennaCloneFollower.h"

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "game/character/QuennaTeleport.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/nsided/NSidedMarkers.h"
#include "game/scene/GameScene.h"

namespace {

// Gives null both for a missing clip player and for one whose object has no parent, so callers
// have to test the result.
eng::Transform* HolderOf(const eng::Ref<eng::Animation>& clips) {
    return clips ? clips->transform()->parent() : nullptr;
}

} // namespace

void QuennaCloneFollower::Reflect(eng::TypeBuilder<QuennaCloneFollower>& t) {
    t.Base<eng::Behaviour>()
        .Field("_relativeSourceParent", &QuennaCloneFollower::_relativeSourceParent)
        .Field("_relativeTargetParent", &QuennaCloneFollower::_relativeTargetParent)
        .Field("source", &QuennaCloneFollower::source)
        .Field("target", &QuennaCloneFollower::target)
        .Field("teleport", &QuennaCloneFollower::teleport)
        .Field("roots", &QuennaCloneFollower::roots)
        .Target("TrySwap", &QuennaCloneFollower::TrySwap)
        .Target("SwapCloneWithQuenna", &QuennaCloneFollower::SwapCloneWithQuenna);
}

eng::Transform* QuennaCloneFollower::cloneHolder() const { return HolderOf(target); }

void QuennaCloneFollower::Start() {
    // Whatever the scene stored in roots is replaced by the roots found now.
    roots.clear();
    for (QuennaCloneRoot* root : eng::FindObjectsOfType<QuennaCloneRoot>()) roots.emplace_back(root);
    eng::GameObject* player = GameScene::player();
    _player = player ? player->GetComponent<CharacterLocomotion>() : nullptr;
    if (!_player || !HolderOf(source) || !cloneHolder()) {
        D::Error("QuennaCloneFollower: the heroine, her clip player or the clone's clip player (each under a holder) "
                 "is missing; the clone stands still",
                 gameObject());
        return;
    }
    // The shadow copy is made under the clone's holder before the renderers are gathered there, so
    // its renderers are switched on and off together with the clone's.
    CopyShadow();
    // Read once, so later camera turns do not move the shadow's offset; without a main camera the
    // default (0, 0, 1) stays.
    if (eng::Camera* main = eng::Camera::main()) _cameraForward = main->transform()->forward();
    _renderers.clear();
    for (eng::Renderer* r : cloneHolder()->gameObject()->GetComponentsInChildren<eng::Renderer>(true))
        _renderers.emplace_back(r);
    _ready = true;
}

void QuennaCloneFollower::CopyShadow() {
    DropShadow* shadow = _player->gameObject()->GetComponentInChildren<DropShadow>(true);
    if (!shadow) {
        D::Error("QuennaCloneFollower: the heroine has no drop shadow; the clone goes without one", gameObject());
        return;
    }
    eng::Transform* original = shadow->transform();
    eng::GameObject* copy = eng::SceneFile::Instantiate(*original->gameObject(), cloneHolder());
    if (!copy) return;
    // The copy stays where the clone puts it instead of following brushes.
    if (auto* follows = copy->GetComponent<DropShadow>()) eng::DestroyImmediate(follows);
    // LateUpdate overwrites this position every frame, while the rotation set below is not touched
    // again in this class.
    copy->transform()->SetLocalPosition(original->localPosition());
    copy->transform()->SetLocalRotation(original->localRotation());
    _shadow = copy;
}

void QuennaCloneFollower::LateUpdate() {
    if (!_ready || !_player) return;
    eng::Transform* herHolder = HolderOf(source);
    eng::Transform* holder = cloneHolder();
    if (!herHolder || !holder) return;
    NavBrushComponent* brush = _player->lastValidBrush();
    for (auto& root : roots) {
        if (!root) continue;
        // A null brush, or one under none of the roots, leaves the previous room in place, so the
        // clone does not jump while she is between brushes. If several roots match, the last one
        // in the list wins.
        if (brush && brush->transform()->IsChildOf(root->transform())) _relativeSourceParent = root->transform();
        if (transform()->IsChildOf(root->transform())) _relativeTargetParent = root->transform();
    }
    holder->SetLocalRotation(herHolder->localRotation());
    // Her world position becomes local to her room and is used unchanged as the holder's local
    // position. With her room at (10, 0, 0), unrotated and unscaled, and her holder at (12, 0, 1),
    // the clone's holder gets (2, 0, 1). Until a source room is known, only the rotation follows.
    if (eng::Transform* from = _relativeSourceParent.get())
        holder->SetLocalPosition(from->InverseTransformPoint(herHolder->position()));
    // With no brush or no room for the clone the test is false, so the clone stays visible.
    const bool hidden = brush && _relativeTargetParent && brush->transform()->IsChildOf(_relativeTargetParent.get());
    for (auto& r : _renderers)
        if (r) r->SetEnabled(!hidden);
    MirrorClips();
    // The shadow sits 0.1 units from this object against the camera's direction: with forward (0,
    // 0, 1) and the object at z = 5, it lies at z = 4.9.
    if (eng::GameObject* shadow = _shadow.get())
        shadow->transform()->SetPosition(transform()->position() - 0.1f * _cameraForward);
}

void QuennaCloneFollower::MirrorClips() {
    eng::Animation* hers = source.get();
    eng::Animation* clone = target.get();
    if (!hers || !clone) return;
    // States are paired by name, and one the clone lacks is skipped. Her time is copied before
    // Sample, so the pose is taken at her moment of the clip and not at the clone's own.
    for (const eng::AnimationState& state : *hers) {
        if (!state.enabled()) continue;
        eng::AnimationState* mirror = clone->GetState(state.name());
        if (!mirror) continue;
        clone->Play(state.name());
        mirror->SetTime(state.time());
        clone->Sample();
    }
}

eng::Routine QuennaCloneFollower::TrySwap() {
    // Everything below is read after the wait, so the brushes compared are those of the frame in
    // which the swap takes place.
    co_yield eng::NextFrame{};
    CharacterLocomotion* her = _player.get();
    NavManager* nav = NavManager::ForScene();
    QuennaTeleport* jump = teleport.get();
    if (!her || !nav || !jump) {
        D::Error("QuennaCloneFollower: no heroine, navigation service or teleport to swap with", gameObject());
        co_return;
    }
    NavBrushComponent* below = nav->FindNavBrushBelowPanPoint(GameScene::WorldToPanPoint(transform()->position()), true);
    if (!below || below == her->lastValidBrush() || below == her->targetBrush()) co_return;
    // Teleport takes no argument, so the destination has to be written first.
    jump->destinationBrush = below;
    jump->Teleport();
    // If this renderer is among those gathered in Start, LateUpdate sets it again from the room
    // test.
    if (auto* shown = gameObject()->GetComponentInChildren<eng::Renderer>()) shown->SetEnabled(false);
}

// Returns without waiting for the swap, so a caller that needs the result should run TrySwap
// itself.
void QuennaCloneFollower::SwapCloneWithQuenna() { StartRoutine(TrySwap()); }

ENG_REGISTER_TYPE(QuennaCloneFollower);
