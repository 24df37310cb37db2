/*
 * Decides when the walk and rotate hints fade in and out. Update keeps two clocks, the last time
 * the heroine was not standing and the last drag before the rotator was in place, and compares
 * them with hintTime. The walk hint comes first; the rotate hint is handled once she has moved and
 * is not waiting beside a finished bridge.
 */
#include "game/levelscripts/PreludeLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/levelscripts/HintFade.h"
#include "game/movers/AutoInterp.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"
#include "game/triggers/ProximityTrigger.h"
#include "game/ui/UIText.h"

namespace {
// Before the bridge is in place the walk hint does not come back after her first walk.
constexpr float kNotYetRotated = -10000.0f;

// An unset trigger counts as not fired.
bool Fired(const eng::Ref<ProximityTrigger>& trigger) { return trigger && trigger->triggered(); }
} // namespace

void PreludeLogic::Reflect(eng::TypeBuilder<PreludeLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("quenna", &PreludeLogic::quenna)
        .Field("rotatorInCorrectPosition", &PreludeLogic::rotatorInCorrectPosition)
        .Field("bridgeCrossed", &PreludeLogic::bridgeCrossed)
        .Field("hintTime", &PreludeLogic::hintTime)
        .Field("rotator", &PreludeLogic::rotator)
        .Field("moveHintAlpha", &PreludeLogic::moveHintAlpha)
        .Field("rotateHintAlpha", &PreludeLogic::rotateHintAlpha)
        .Field("moveHintText", &PreludeLogic::moveHintText)
        .Field("moveHintStringID_mobile", &PreludeLogic::moveHintStringID_mobile)
        .Field("moveHintStringID_pc", &PreludeLogic::moveHintStringID_pc)
        .Target("QuennaHasMoved", &PreludeLogic::QuennaHasMoved);
}

void PreludeLogic::Start() {
    _hasMoved = false;
    // Both clocks start now, so the first hint waits a full hintTime.
    _lastTimeQuennaMoved = _lastTimeRotatorMoved = eng::Time::time();
    if (eng::GameObject* heroine = GameScene::player()) quenna = heroine->GetComponent<CharacterLocomotion>();
    hints::SetWalkHintText(moveHintText.get(), moveHintStringID_mobile, moveHintStringID_pc);
}

void PreludeLogic::Update() {
    const float now = eng::Time::time();
    const bool dragged = rotator && rotator->dragging();
    const bool inPlace = Fired(rotatorInCorrectPosition);
    // Stops advancing once the rotator is in place, so later drags do not restart the count.
    if (dragged && !inPlace) _lastTimeRotatorMoved = now;
    const bool standing = hints::Standing(quenna.get());
    if (!standing) _lastTimeQuennaMoved = now;
    // With hintTime 5 and the last such drag at 20 seconds, time 24 gives 4 and time 26 gives 6,
    // which lets the walk hint return if she is standing.
    const float sinceRotated = inPlace && !dragged ? now - _lastTimeRotatorMoved : kNotYetRotated;

    if (!_hasMoved || (standing && sinceRotated > hintTime)) {
        // She must also have stood still for hintTime. The return leaves the rotate hint as it is.
        if (now - _lastTimeQuennaMoved > hintTime) hints::FadeIn(moveHintAlpha.get());
        return;
    }
    // Asked for on each update, because a walk hint still fading in ignores the request until it
    // is fully shown.
    hints::FadeOut(moveHintAlpha.get());
    if (!rotateHintAlpha) return;
    if (inPlace || Fired(bridgeCrossed))
        hints::FadeOut(rotateHintAlpha.get());
    else if (!moveHintAlpha || !moveHintAlpha->snapping)
        hints::FadeIn(rotateHintAlpha.get());
}

ENG_REGISTER_TYPE(PreludeLogic);
