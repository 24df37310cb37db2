/*
 * Runs the walk and drag hints by one rule, Teach, which weighs a last-moved time against hintTime
 * and a done flag. The action targets only set flags and, for dragging, restart the clock; Update
 * reads them and does the fading. Walk mode first passes through a pending state, while drag mode
 * begins at once.
 */
#include "game/levelscripts/VolcanoHintLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/levelscripts/HintFade.h"
#include "game/movers/AutoInterp.h"
#include "game/scene/GameScene.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIText.h"

namespace {
// Shows the hint after hintTime since `since` until `done`, then hides it once.
void Teach(AutoInterp* hint, bool done, float since, float hintTime) {
    if (!hint) return;
    if (done) {
        // Update calls this every frame, so without the snapping test the fade-out would be
        // requested again on each frame after the lesson is done.
        if (!hint->snapping) hints::FadeOut(hint);
    } else if (eng::Time::time() - since > hintTime) {
        hints::FadeIn(hint);
    }
}
} // namespace

void VolcanoHintLogic::Reflect(eng::TypeBuilder<VolcanoHintLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("levelPage", &VolcanoHintLogic::levelPage)
        .Field("hintTime", &VolcanoHintLogic::hintTime)
        .Field("moveHintAlpha", &VolcanoHintLogic::moveHintAlpha)
        .Field("dragHintAlpha", &VolcanoHintLogic::dragHintAlpha)
        .Field("moveHintText", &VolcanoHintLogic::moveHintText)
        .Field("moveHintStringID_mobile", &VolcanoHintLogic::moveHintStringID_mobile)
        .Field("moveHintStringID_pc", &VolcanoHintLogic::moveHintStringID_pc)
        .Target("QuennaHasMoved", &VolcanoHintLogic::QuennaHasMoved)
        .Target("StartWalkHintMode", &VolcanoHintLogic::StartWalkHintMode)
        .Target("EndWalkHintMode", &VolcanoHintLogic::EndWalkHintMode)
        .Target("StartDragHintMode", &VolcanoHintLogic::StartDragHintMode)
        .Target("EndDragHintMode", &VolcanoHintLogic::EndDragHintMode)
        .Target("DraggerHasMoved", &VolcanoHintLogic::DraggerHasMoved);
}

void VolcanoHintLogic::Start() {
    _quennaHasMoved = _draggerHasMoved = false;
    _walkHintModePending = _walkHintMode = _dragHintMode = false;
    _lastTimeQuennaMoved = _lastTimeDraggerMoved = eng::Time::time();
    if (eng::GameObject* heroine = GameScene::player()) _quenna = heroine->GetComponent<CharacterLocomotion>();
    hints::SetWalkHintText(moveHintText.get(), moveHintStringID_mobile, moveHintStringID_pc);
}

void VolcanoHintLogic::StartDragHintMode() {
    _dragHintMode = true;
    // Restarting the clock makes the wait count from the start of the mode, not from the start of
    // the level.
    _lastTimeDraggerMoved = eng::Time::time();
}

void VolcanoHintLogic::Update() {
    const float now = eng::Time::time();
    // Without a page to wait for, the mode starts at once.
    if (_walkHintModePending && (!levelPage || levelPage->opacity > kPageShownOpacity)) {
        _walkHintModePending = false;
        _walkHintMode = true;
        // Time spent waiting for the page does not count towards the hint: with hintTime 5 and the
        // page shown at 20 seconds, the hint can appear just after 25.
        _lastTimeQuennaMoved = now;
    }
    if (_walkHintMode) {
        // Each frame in which she is not standing pushes the clock forward, so the hint needs an
        // unbroken hintTime of standing. Walking alone does not end the lesson; that takes
        // QuennaHasMoved.
        if (!hints::Standing(_quenna.get())) _lastTimeQuennaMoved = now;
        Teach(moveHintAlpha.get(), _quennaHasMoved, _lastTimeQuennaMoved, hintTime);
    }
    if (_dragHintMode) Teach(dragHintAlpha.get(), _draggerHasMoved, _lastTimeDraggerMoved, hintTime);
}

ENG_REGISTER_TYPE(VolcanoHintLogic);
