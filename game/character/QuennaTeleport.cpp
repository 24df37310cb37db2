/*
 * Moves the current player's walker in one step when the "Teleport" target runs. The player is
 * looked up on each run, so one registered after this object is still found.
 */
#include "game/character/QuennaTeleport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"

void QuennaTeleport::Reflect(eng::TypeBuilder<QuennaTeleport>& t) {
    t.Base<eng::Behaviour>()
        .Field("destinationBrush", &QuennaTeleport::destinationBrush)
        .Target("Teleport", &QuennaTeleport::Teleport);
}

void QuennaTeleport::Teleport() {
    eng::GameObject* player = GameScene::player();
    _quenna = player ? player->GetComponent<CharacterLocomotion>() : nullptr;
    CharacterLocomotion* her = _quenna.get();
    if (!her) return;
    NavBrushComponent* destination = destinationBrush.get();
    if (!destination) {
        D::Error("QuennaTeleport", gameObject()->name(), "has no destination brush", this);
        return;
    }
    // The transform is placed before the walker's own Teleport call, so she already stands at the
    // brush when that runs. Position comes from the brush, rotation from this object.
    her->transform()->SetPosition(destination->transform()->position());
    her->transform()->SetRotation(transform()->rotation());
    her->Teleport(destination);
}

ENG_REGISTER_TYPE(QuennaTeleport);
