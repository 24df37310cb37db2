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
    // Without a walker or a navigation service there is nothing to plan
    // with; WalkHere's MoveTo has said so once.
    if (!her || !input->navManager) return;
    const NavRequest* request = input->navRequest.get();
    if (!request || request->status != NavRequest::RequestStatus::Complete || !request->route.empty()) return;
    // A request that could not even start (she or the destination is off the
    // graph) was answered and logged once; it is planned again only when
    // what it was made of has changed.
    if (request->cannotStart && request->startBrush.get() == her->getTargetBrush() &&
        request->endBrush.get() == destinationBrush.get())
        return;
    input->MoveTo(destinationBrush.get());
}

ENG_REGISTER_TYPE(WalkDestination);
