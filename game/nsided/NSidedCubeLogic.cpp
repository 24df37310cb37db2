/*
 * Update halts the heroine and LateUpdate swaps her, both guided by whether the Rotatable found in
 * Start is stationary. _stopped limits the halt to one per turn and _swapped limits the swap to
 * one per rest; each is cleared by the opposite state of the cube. The heroine's room comes from
 * the viewport controller, and the clone to swap with from the followers' places in the scene.
 */
#include "game/nsided/NSidedCubeLogic.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/nsided/CameraViewportController.h"
#include "game/nsided/NSidedMarkers.h"
#include "game/nsided/QuennaCloneFollower.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"

namespace {
// The front room root stands at the world origin.
constexpr float kFrontRoomReach = 1.0f;
}

void NSidedCubeLogic::Reflect(eng::TypeBuilder<NSidedCubeLogic>& t) {
    t.Base<TriggerItem>()
        .Field("mainContainer", &NSidedCubeLogic::mainContainer)
        .Field("rotatable", &NSidedCubeLogic::rotatable)
        .Field("colliders", &NSidedCubeLogic::colliders)
        .Field("followers", &NSidedCubeLogic::followers)
        .Field("viewportController", &NSidedCubeLogic::viewportController)
        .Target("ActivateAutoQuennaStop", &NSidedCubeLogic::ActivateAutoQuennaStop)
        .Target("DeactivateAutoQuennaStop", &NSidedCubeLogic::DeactivateAutoQuennaStop)
        .Target("DisableAllRotators", &NSidedCubeLogic::DisableAllRotators)
        .Target("EnableAllRotators", &NSidedCubeLogic::EnableAllRotators);
}

// What is found under mainContainer replaces any rotatable and colliders set beforehand. Without a
// container those set values stay in use.
void NSidedCubeLogic::Start() {
    eng::Transform* cube = mainContainer.get();
    if (!cube) {
        D::Error("NSidedCubeLogic: no mainContainer is set; the cube's handles are not found", gameObject());
        return;
    }
    rotatable = cube->gameObject()->GetComponentInChildren<Rotatable>();
    if (!rotatable) D::Error("NSidedCubeLogic: no Rotatable under", cube->gameObject(), gameObject());
    colliders.clear();
    for (eng::Collider* c : cube->gameObject()->GetComponentsInChildren<eng::Collider>()) colliders.emplace_back(c);
}

void NSidedCubeLogic::SetCollidersEnabled(bool enabled) {
    for (auto& c : colliders)
        if (c) c->SetEnabled(enabled);
}

void NSidedCubeLogic::StopHer() {
    // Set even when no player or locomotion is found, so a turn makes a single attempt.
    _stopped = true;
    eng::GameObject* player = GameScene::player();
    if (auto* her = player ? player->GetComponent<CharacterLocomotion>() : nullptr) her->Stop();
}

void NSidedCubeLogic::Update() {
    Rotatable* cube = rotatable.get();
    if (!cube) return;
    // At rest this clears the flag every frame, so a heroine in a room turned away is stopped
    // again on each update and cannot walk on. During a turn the flag stays set after the first
    // halt.
    if (cube->isStationary()) _stopped = false;
    else if (_autoQuennaStop && !_stopped) StopHer();
    // Past this line the cube is at rest and the automatic stop is on, since a turning cube has
    // already set _stopped.
    if (!_autoQuennaStop || _stopped) return;
    CameraViewportController* viewports = viewportController.get();
    // This is the room last stored by UpdateQuennaCurrentRoom. Until that has found one, there is
    // no room to check and she is not stopped.
    eng::Transform* room = viewports ? viewports->roomContainingQuenna() : nullptr;
    eng::Camera* main = eng::Camera::main();
    if (!room || !main) return;
    eng::Transform* marker = nsided::ForwardMarker(room);
    // A room turned away from the camera (edge-on counts) is not walked in.
    if (marker && glm::dot(marker->forward(), main->transform()->forward()) >= 0.0f) StopHer();
}

// A follower must hang two levels below its room root: the parent of its parent is taken as the
// room. A room within 1 unit of the origin is the front one, so a rear room at the default 100
// units away cannot match. The fallback to the first follower may itself be null.
QuennaCloneFollower* NSidedCubeLogic::FrontFollower() const {
    for (auto& follower : followers) {
        eng::Transform* parent = follower ? follower->transform()->parent() : nullptr;
        eng::Transform* room = parent ? parent->parent() : nullptr;
        if (room && glm::length(room->position()) < kFrontRoomReach) return follower.get();
    }
    return followers.empty() ? nullptr : followers.front().get();
}

void NSidedCubeLogic::LateUpdate() {
    Rotatable* cube = rotatable.get();
    if (!cube) return;
    if (!cube->isStationary()) {
        // Turning rearms the swap. The flag also starts out false, so a cube at rest when the
        // scene begins gets one swap without having turned.
        _swapped = false;
        return;
    }
    QuennaCloneFollower* first = followers.empty() ? nullptr : followers.front().get();
    if (!first) {
        // The flag keeps this error to one entry, where the test itself fails on each late update
        // at rest.
        if (!_reportedNoFollower)
            D::Error("NSidedCubeLogic: followers holds no clone; the heroine is never swapped", gameObject());
        _reportedNoFollower = true;
        return;
    }
    // While the first follower is inactive _swapped stays false, so the swap waits and happens
    // once it becomes active.
    if (!first->gameObject()->activeInHierarchy() || _swapped) return;
    QuennaCloneFollower* chosen = FrontFollower();
    // chosen cannot be null here: the first follower was checked above, and FrontFollower falls
    // back to it.
    chosen->StartRoutine(chosen->TrySwap());
    // Set as soon as the routine is started, without waiting for its result, so the next frame
    // does not start a second one.
    _swapped = true;
}

ENG_REGISTER_TYPE(NSidedCubeLogic);
