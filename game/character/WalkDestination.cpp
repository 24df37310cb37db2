#include "game/character/WalkDestination.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/PlayerInput.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavRequest.h"
#include "game/scene/GameScene.h"

void WalkDestination::Reflect(eng::TypeBuilder<WalkDestination>& t) {
    t.Base<eng::Behaviour>()
        .Field("destinationBrush", &WalkDestination::destinationBrush)
        .Target("WalkHere", &WalkDestination::WalkHere);
}

void WalkDestination::Start() {
    if (!destinationBrush) destinationBrush = GetComponent<NavBrushComponent>();
    if (GameScene* root = GameScene::instance()) root->EnsurePlayer();
    eng::GameObject* player = GameScene::player();
    _playerInput = player ? player->GetComponent<PlayerInput>() : nullptr;
}

void WalkDestination::WalkHere() {
    PlayerInput* input = _playerInput.get();
    if (!input) return;
    input->SetControlSource(PlayerInput::ControlSource::Game);
    input->MoveTo(destinationBrush.get());
    _pendingArrival = true;
}

void WalkDestination::Update() {
    if (!_pendingArrival) return;
    PlayerInput* input = _playerInput.get();
    if (!input) return;
    CharacterLocomotion* her = input->walker();
    if (her && her->lastValidBrush() == destinationBrush.get()) {
        input->SetControlSource(PlayerInput::ControlSource::User);
        _pendingArrival = false;
        return;
    }
    const NavRequest* request = input->navRequest.get();
    if (request && request->status == NavRequest::RequestStatus::Complete && request->route.empty())
        input->MoveTo(destinationBrush.get());
}

ENG_REGISTER_TYPE(WalkDestination);
