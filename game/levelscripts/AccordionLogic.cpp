/*
 * Decides each frame whether the slider piece may be dragged, from a flag set by the two trigger
 * zone targets and the heroine's locomotion state. Start takes the piece from the dragger; without
 * one, LateUpdate does nothing.
 */
#include "game/levelscripts/AccordionLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Draggable.h"
#include "game/scene/GameScene.h"

void AccordionLogic::Reflect(eng::TypeBuilder<AccordionLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("dragger", &AccordionLogic::dragger)
        .Target("EnterTriggerZone", &AccordionLogic::EnterTriggerZone)
        .Target("ExitTriggerZone", &AccordionLogic::ExitTriggerZone);
}

void AccordionLogic::Start() {
    if (dragger) _draggable = dragger->targetDraggable();
    if (!_draggable) D::Error("AccordionLogic on", gameObject()->name(), "has no slider piece to hold", gameObject());
}

void AccordionLogic::LateUpdate() {
    if (!_draggable) return;
    // Looked up until found, so the heroine may appear after Start. Until then standing is false
    // and the slider stays locked.
    if (!_player)
        if (eng::GameObject* heroine = GameScene::instance() ? GameScene::player() : nullptr)
            _player = heroine->GetComponent<CharacterLocomotion>();
    const bool standing = _player && _player->locoState() == BaseLocomotion::LocomotionState::LocoIdle;
    if (_triggerEntered && standing) {
        _draggable->dragEnabled = true;
        return;
    }
    // Reached when either condition fails, so a drag under way ends in the same frame that locks
    // the piece.
    if (dragger && dragger->dragging()) dragger->CancelDrag();
    _draggable->dragEnabled = false;
}

ENG_REGISTER_TYPE(AccordionLogic);
