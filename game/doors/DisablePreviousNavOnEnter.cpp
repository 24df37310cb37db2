/*
 * Polls the player's walker each frame until its target is targetBrush, then makes its last valid
 * brush untouchable and marks it discarded. _navDisabled ends the polling, whether set here or by
 * FastForward.
 */
#include "game/doors/DisablePreviousNavOnEnter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"

void DisablePreviousNavOnEnter::Reflect(eng::TypeBuilder<DisablePreviousNavOnEnter>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetBrush", &DisablePreviousNavOnEnter::targetBrush)
        .Field("_navDisabled", &DisablePreviousNavOnEnter::_navDisabled)
        .Target("FastForward", &DisablePreviousNavOnEnter::FastForward);
}

void DisablePreviousNavOnEnter::Update() {
    if (_navDisabled || !targetBrush) return;
    // The player may not exist yet, so the lookup repeats until it succeeds and is then cached.
    if (!_player)
        if (eng::GameObject* go = GameScene::player()) _player = go->GetComponent<CharacterLocomotion>();
    CharacterLocomotion* her = _player.get();
    if (!her || her->targetBrush() != targetBrush.get()) return;
    // Having no previous brush still uses up the one trigger.
    if (NavBrushComponent* from = her->lastValidBrush()) {
        from->touchable = false;
        from->discarded = true;
    }
    _navDisabled = true;
}

ENG_REGISTER_TYPE(DisablePreviousNavOnEnter);
