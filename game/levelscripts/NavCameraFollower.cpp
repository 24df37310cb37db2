/*
 * Copies position, rotation and orthographic size from the player input's current camera to
 * navCamera on each update.
 */
#include "game/levelscripts/NavCameraFollower.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/PlayerInput.h"
#include "game/scene/GameScene.h"

void NavCameraFollower::Reflect(eng::TypeBuilder<NavCameraFollower>& t) {
    t.Base<eng::Behaviour>().Field("navCamera", &NavCameraFollower::navCamera);
}

void NavCameraFollower::Update() {
    // Retries until the heroine's input is found, then keeps it. The scene instance is checked
    // before the player is asked for.
    if (!_playerInput)
        if (eng::GameObject* heroine = GameScene::instance() ? GameScene::player() : nullptr)
            _playerInput = heroine->GetComponent<PlayerInput>();
    if (!_playerInput || !navCamera) return;
    // Read anew each frame, so a swapped input camera is followed.
    const eng::Camera* source = _playerInput->currentCamera.get();
    if (!source) return;
    navCamera->transform()->SetPositionAndRotation(source->transform()->position(), source->transform()->rotation());
    navCamera->orthographicSize = source->orthographicSize;
}

ENG_REGISTER_TYPE(NavCameraFollower);
