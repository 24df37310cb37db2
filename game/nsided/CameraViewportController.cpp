/*
 * Each late update takes the front and rear roots, swaps them when the rear room's marker points
 * further along forwardWS, then places both rooms and sets their cameras' clear flags and depths.
 * Rooms outside that pair are parked by UpdateStates, which runs when the roots or the rear room
 * are set, or by ShowOnlyFinalRoom. All of these reach a room's camera through the _parts cache,
 * which searches a room's tree again only while the wanted part has not been found.
 */
#include "game/nsided/CameraViewportController.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nsided/NSidedMarkers.h"
#include "game/scene/GameScene.h"

void CameraViewportController::Reflect(eng::TypeBuilder<CameraViewportController>& t) {
    t.Base<TriggerItem>()
        .Field("_roots", &CameraViewportController::_roots)
        .Field("_offPosition", &CameraViewportController::_offPosition)
        .Field("viewportScrollingEnabled", &CameraViewportController::viewportScrollingEnabled)
        .Field("sceneCameras", &CameraViewportController::sceneCameras)
        .Field("frontRoot", &CameraViewportController::frontRoot)
        .Field("rearRoot", &CameraViewportController::rearRoot)
        .Target("DisableViewportScrolling", &CameraViewportController::DisableViewportScrolling)
        .Target("EnableViewportScrolling", &CameraViewportController::EnableViewportScrolling)
        .Target("KillMainCamera", &CameraViewportController::KillMainCamera)
        .Target("ShowOnlyFinalRoom", &CameraViewportController::ShowOnlyFinalRoom)
        .Target("UpdateQuennaCurrentRoom", &CameraViewportController::UpdateQuennaCurrentRoom);
}

// Finds the room's entry by pointer, or appends an empty one. The returned reference points into
// the _parts vector, so it holds only until another call adds a room and the vector grows.
CameraViewportController::RoomParts& CameraViewportController::PartsOf(eng::Transform* room) {
    for (RoomParts& parts : _parts)
        if (parts.room.get() == room) return parts;
    return _parts.emplace_back(RoomParts{room, {}, {}});
}

// A missing room is not kept: the lookup reports it each time, as before.
eng::Camera* CameraViewportController::CameraOf(eng::Transform* room) {
    if (!room) return nsided::RoomCamera(room);
    RoomParts& parts = PartsOf(room);
    // A room without a camera keeps its entry with a null camera, so the next call searches, and
    // logs, again.
    if (!parts.camera) parts.camera = nsided::RoomCamera(room);
    return parts.camera.get();
}

eng::Transform* CameraViewportController::ForwardOf(eng::Transform* room) {
    if (!room) return nsided::ForwardMarker(room);
    RoomParts& parts = PartsOf(room);
    if (!parts.forward) parts.forward = nsided::ForwardMarker(room);
    return parts.forward.get();
}

void CameraViewportController::SetCameraEnabled(eng::Transform* room, bool enabled) {
    if (eng::Camera* camera = CameraOf(room)) camera->SetEnabled(enabled);
}

void CameraViewportController::Start() {
    for (auto& camera : sceneCameras)
        if (camera) camera->gameObject()->SetActive(true);
    // The default (-1, 0, -1) becomes about (-0.707, 0, -0.707). A second instance starting
    // normalises a unit vector, which changes nothing that matters.
    forwardWS = eng::math::Normalized(forwardWS);
}

void CameraViewportController::EnableViewportScrolling() {
    viewportScrollingEnabled = true;
    // The mask replaces whatever the main camera drew before, leaving only objects on the
    // AlwaysShow layer in its picture.
    if (eng::Camera* main = eng::Camera::main()) main->cullingMask = eng::LayerMask::GetMask({"AlwaysShow"});
}

// An empty mask draws no layer, but the camera itself is not disabled, so code that reads its
// transform, such as NSidedClip, still has one to read.
void CameraViewportController::KillMainCamera() {
    if (eng::Camera* main = eng::Camera::main()) main->cullingMask = 0;
}

// Lasts only while scrolling is off: with it on and a rear room set, the next LateUpdate switches
// the rear camera on again and moves that room back to _offPosition.
void CameraViewportController::ShowOnlyFinalRoom() {
    for (int i = 0; i < static_cast<int>(_roots.size()); ++i) {
        eng::Transform* root = _roots[i].get();
        if (!root) continue;
        const bool front = root == frontRoot.get();
        SetCameraEnabled(root, front);
        // Parking starts at twice the off position: with the default, index 0 goes to z -200 and
        // index 1 to z -300. That leaves z -100 free for the rear room.
        root->SetPosition(front ? eng::Vector3{0.0f} : GetOffPosition(i));
    }
    if (eng::Camera* camera = CameraOf(frontRoot.get())) camera->clearFlags = eng::CameraClearFlags::Depth;
}

// Finds the room by the brush the heroine last validly stood on. With no player, no brush, or a
// brush outside all the roots, the room found earlier stays. Nothing here runs it per frame, so
// the answer is as old as the last call.
void CameraViewportController::UpdateQuennaCurrentRoom() {
    eng::GameObject* player = GameScene::player();
    auto* locomotion = player ? player->GetComponent<CharacterLocomotion>() : nullptr;
    NavBrushComponent* brush = locomotion ? locomotion->lastValidBrush() : nullptr;
    if (!brush) return;
    for (auto& root : _roots) {
        if (root && brush->transform()->IsChildOf(root.get())) {
            _roomContainingQuenna = root;
            return;
        }
    }
}

void CameraViewportController::SetRoots(std::vector<eng::Ref<eng::Transform>> roots) {
    _roots = std::move(roots);
    UpdateStates();
}

void CameraViewportController::SetRearViewport(eng::Transform* rear) {
    // Taking the front room as the rear too would make one room fill both roles, and LateUpdate
    // would then move it twice and give its one camera both depths.
    if (rear == rearRoot.get() || rear == frontRoot.get()) return;
    rearRoot = rear;
    UpdateStates();
}

// Shown rooms get their cameras on but are not moved, since LateUpdate places them. A room that
// stops being shown is parked by its index in _roots, so the order of that list decides where it
// goes.
void CameraViewportController::UpdateStates() {
    for (int i = 0; i < static_cast<int>(_roots.size()); ++i) {
        eng::Transform* root = _roots[i].get();
        if (!root) continue;
        const bool shown = root == frontRoot.get() || root == rearRoot.get();
        SetCameraEnabled(root, shown);
        if (!shown) root->SetPosition(GetOffPosition(i));
    }
}

void CameraViewportController::LateUpdate() {
    eng::Transform* front = frontRoot.get();
    eng::Transform* rear = rearRoot.get();
    if (!front || !rear) return;
    SetCameraEnabled(front, true);
    // Without scrolling only the front room is drawn, and neither room is moved or swapped.
    if (!viewportScrollingEnabled) {
        SetCameraEnabled(rear, false);
        return;
    }
    SetCameraEnabled(rear, true);
    eng::Transform* rearMarker = ForwardOf(rear);
    eng::Transform* frontMarker = ForwardOf(front);
    // A rear marker along forwardWS scores 1 and a front marker at right angles scores 0, so they
    // swap. Equal scores leave the pair alone, which keeps a tie from swapping back and forth each
    // frame. If a marker is missing, the pair is still drawn in its present order.
    if (rearMarker && frontMarker &&
        glm::dot(rearMarker->forward(), forwardWS) > glm::dot(frontMarker->forward(), forwardWS)) {
        // The locals are swapped along with the fields because the placing below uses the locals.
        // The same two rooms stay shown, so UpdateStates need not run.
        std::swap(front, rear);
        frontRoot = front;
        rearRoot = rear;
    }
    rear->SetPosition(_offPosition);
    front->SetPosition(eng::Vector3{0.0f});
    eng::Camera* rearCamera = CameraOf(rear);
    eng::Camera* frontCamera = CameraOf(front);
    if (!rearCamera || !frontCamera) return;
    rearCamera->clearFlags = frontCamera->clearFlags = eng::CameraClearFlags::Depth;
    // The lower depth draws first, so the front room's camera at -5 lands on top of the rear one
    // at -10.
    rearCamera->depth = -10.0f;
    frontCamera->depth = -5.0f;
}

ENG_REGISTER_TYPE(CameraViewportController);
