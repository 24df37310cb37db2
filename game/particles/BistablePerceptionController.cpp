/*
 * Places a second camera every frame from where a look-at point lies in the main camera's space,
 * and separately switches which camera the player's input uses. Start caches this object's own
 * camera for LateUpdate, while the two action targets go through SetInputCamera and work without
 * that cache.
 */
#include "game/particles/BistablePerceptionController.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/character/PlayerInput.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

void BistablePerceptionController::Reflect(eng::TypeBuilder<BistablePerceptionController>& t) {
    t.Base<eng::Behaviour>()
        .Field("invertCam", &BistablePerceptionController::invertCam)
        .Field("refLookAtPoint", &BistablePerceptionController::refLookAtPoint)
        .Target("UseInvertCamForInput", &BistablePerceptionController::UseInvertCamForInput)
        .Target("UseNormalCamForInput", &BistablePerceptionController::UseNormalCamForInput);
}

void BistablePerceptionController::Start() { _camera = GetComponent<eng::Camera>(); }

void BistablePerceptionController::SetInputCamera(eng::Camera* camera) {
    eng::GameObject* player = GameScene::player();
    PlayerInput* input = player ? player->GetComponent<PlayerInput>() : nullptr;
    // Only a missing player or input component is refused; a null camera is stored as it comes.
    if (!input) {
        D::Error("BistablePerceptionController: the heroine has no PlayerInput to hand a camera to");
        return;
    }
    input->currentCamera = camera;
}

void BistablePerceptionController::UseInvertCamForInput() { SetInputCamera(invertCam.get()); }

void BistablePerceptionController::UseNormalCamForInput() { SetInputCamera(eng::Camera::main()); }

void BistablePerceptionController::LateUpdate() {
    eng::Camera* main = eng::Camera::main();
    eng::Camera* inverted = invertCam.get();
    if (!main || !inverted || !refLookAtPoint) return;
    if (eng::Camera* own = _camera.get()) own->orthographicSize = main->orthographicSize;
    // The point is taken into the main camera's space, and its x and y are negated. A point 2
    // right and 1 up of the main camera puts the inverted one at local (-2, -1, 0), relative to
    // its own parent.
    const eng::Vector3 v = main->transform()->InverseTransformPoint(refLookAtPoint->transform()->position());
    inverted->transform()->SetLocalPosition(eng::Vector3(-v.x, -v.y, 0.0f));
}

ENG_REGISTER_TYPE(BistablePerceptionController);
