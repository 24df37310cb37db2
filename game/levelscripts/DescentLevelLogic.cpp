/*
 * Lowers the water plane as the heroine descends and chooses the camera her input uses. Level
 * actions switch the following on and off, SetHeightTarget picks a second transform to stay below,
 * and Update turns the lower of the two heights into a target for the smoother, whose value
 * becomes the water's height. Start gives the smoother its settings and must run before the
 * following is enabled.
 */
#include "game/levelscripts/DescentLevelLogic.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/actions/TriggerAction.h"
#include "game/character/PlayerInput.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

namespace {
// Farther than this below the water at the start, the heroine never meets it.
constexpr float kWaterOutOfReach = 10.0f;
}

void DescentLevelLogic::Reflect(eng::TypeBuilder<DescentLevelLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("waterPlane", &DescentLevelLogic::waterPlane)
        .Field("player", &DescentLevelLogic::player)
        .Field("islandParentObject", &DescentLevelLogic::islandParentObject)
        .Field("invertCam", &DescentLevelLogic::invertCam)
        .Field("audioListener", &DescentLevelLogic::audioListener)
        .Target("EnableWaterLevelChange", &DescentLevelLogic::EnableWaterLevelChange)
        .Target("DisableWaterLevelChange", &DescentLevelLogic::DisableWaterLevelChange)
        .Target("UseInvertCamForInput", &DescentLevelLogic::UseInvertCamForInput)
        .Target("UseNormalCamForInput", &DescentLevelLogic::UseNormalCamForInput);
}

void DescentLevelLogic::Start() {
    if (!waterPlane) {
        D::Error("DescentLevelLogic has no waterPlane; the water stays where it is", gameObject());
        return;
    }
    // With the water at y 0, a player starting at -12 switches it off, while one at -8 leaves it
    // on.
    if (player && player->position().y < waterPlane->position().y - kWaterOutOfReach)
        waterPlane->gameObject()->SetActive(false);
    if (eng::GameObject* heroine = GameScene::player(); heroine && audioListener) {
        audioListener->SetParent(heroine->transform(), false);
        audioListener->SetLocalPosition(eng::Vector3(0.0f));
    }
    _heightSmoother.Reset(waterPlane->position().y);
    _heightSmoother.easeDownTime = 1.0f;
    // The widest float limits leave the target unbounded, so the sea may sink to any depth.
    _heightSmoother.maxTarget = std::numeric_limits<float>::max();
    _heightSmoother.minTarget = std::numeric_limits<float>::lowest();
    _heightSmoother.clampDist = 0.01f;
    _keepBelowTransform = player;
}

// Resets the smoother to the water's present height, so easing starts from where the plane is now.
// When a heroine exists she replaces the transform to keep below, so a marker chosen earlier is
// dropped: choose markers after this call.
void DescentLevelLogic::EnableWaterLevelChange() {
    if (waterPlane) _heightSmoother.Reset(waterPlane->position().y);
    _linkWaterLevelToPlayer = true;
    // Kept in a flag because the jump happens in Update; it stays set until an update finds a
    // target below the water.
    if (TriggerAction::FastForward()) _fastForward = true;
    if (eng::GameObject* heroine = GameScene::player()) _keepBelowTransform = heroine->transform();
}

// Stores the choice and moves nothing: Update reads the transform's position while the following
// is on. A null target leaves the player as the sole limit, and easeTime holds until the next
// call.
void DescentLevelLogic::SetHeightTarget(eng::Transform* target, float easeTime) {
    _keepBelowTransform = target;
    _heightSmoother.easeDownTime = easeTime;
}

void DescentLevelLogic::Update() {
    if (!_linkWaterLevelToPlayer || !waterPlane || !player) return;
    const float water = waterPlane->position().y;
    float below = player->position().y;
    if (_keepBelowTransform) below = std::min(below, _keepBelowTransform->position().y);
    // With the player at y 5 and the chosen transform at 3, the target is 3 - 1.91 = 1.09: water
    // at 2 sinks toward it, water at 1 stays.
    const float target = below - kWaterDepthBelow;
    // Following only ever lowers the sea.
    if (target >= water) return;
    if (_fastForward) {
        _fastForward = false;
        _heightSmoother.Reset(target);
    } else {
        _heightSmoother.target = target;
        _heightSmoother.Advance();
    }
    eng::Vector3 position = waterPlane->position();
    position.y = _heightSmoother.smoothedValue();
    waterPlane->SetPosition(position);
}

void DescentLevelLogic::SetInputCamera(eng::Camera* camera) {
    eng::GameObject* heroine = GameScene::player();
    PlayerInput* input = heroine ? heroine->GetComponent<PlayerInput>() : nullptr;
    if (!input) {
        D::Error("DescentLevelLogic: the heroine has no PlayerInput to give a camera", gameObject());
        return;
    }
    input->currentCamera = camera;
}

void DescentLevelLogic::UseInvertCamForInput() { SetInputCamera(invertCam.get()); }

// Looks up the main camera at the time of the call, so a change of main camera needs another call
// to reach the input.
void DescentLevelLogic::UseNormalCamForInput() { SetInputCamera(eng::Camera::main()); }

ENG_REGISTER_TYPE(DescentLevelLogic);
