/*
 * Turns a single tap on the proxy into a walk order and a destination marker, both given to the
 * PlayerInput found on the current player when the touch ends.
 */
#include "game/character/NavBrushTouchProxy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/PlayerInput.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"

void NavBrushTouchProxy::Reflect(eng::TypeBuilder<NavBrushTouchProxy>& t) {
    t.Base<GameTouchable>()
        .Field("navBrush", &NavBrushTouchProxy::navBrush)
        .Field("touchDirection", &NavBrushTouchProxy::touchDirection);
}

bool NavBrushTouchProxy::CanAcceptRay(eng::Vector3 rayDir) const {
    // The ray must run against the direction: unrotated, with the default (0, 0, -1), a ray along
    // (0, 0, 1) gives -1 and is accepted, while an edge-on ray gives 0 and is refused.
    return glm::dot(transform()->TransformDirection(touchDirection), rayDir) < 0.0f;
}

void NavBrushTouchProxy::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    NavBrushComponent* brush = navBrush.get();
    if (touch.tapCount != 1 || !brush || !brush->touchable || !brush->gameObject()->activeInHierarchy()) return;
    eng::GameObject* player = GameScene::player();
    PlayerInput* input = player ? player->GetComponent<PlayerInput>() : nullptr;
    if (!input || !input->CanAcceptTouches()) return;
    // The marker shows even when a plan in progress drops the walk.
    input->MoveTo(brush);
    input->PlayDestinationEffect(brush);
}

ENG_REGISTER_TYPE(NavBrushTouchProxy);
