/*
 * Watches two rotatable pieces while enabled and starts an action sequence on the frame their
 * match begins. Awake switches the behaviour off, so an action has to call Enable before Update
 * does its work.
 */
#include "game/nsided/StatueLogic.h"

#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "game/pieces/Rotatable.h"

namespace {
constexpr float kStartAngleA = 135.0f;
constexpr float kStartAngleB = 90.0f;
}

void StatueLogic::Reflect(eng::TypeBuilder<StatueLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("statueA", &StatueLogic::statueA)
        .Field("statueB", &StatueLogic::statueB)
        .Field("statueMatchActions", &StatueLogic::statueMatchActions)
        .Target("Enable", &StatueLogic::Enable)
        .Target("Disable", &StatueLogic::Disable);
}

void StatueLogic::Awake() { SetEnabled(false); }

void StatueLogic::Start() {
    // The two starting angles are 45 degrees apart, so the statues do not begin matched.
    if (statueA) statueA->ApplyAngle(kStartAngleA);
    if (statueB) statueB->ApplyAngle(kStartAngleB);
}

void StatueLogic::Update() {
    Rotatable* a = statueA.get();
    Rotatable* b = statueB.get();
    if (!a || !b) return;
    // The test is exact, with no tolerance, but it works on the wrapped difference, so 0 and 360
    // degrees count as equal.
    const bool matched =
        a->isStationary() && b->isStationary() && eng::math::DeltaAngle(a->currentAngle(), b->currentAngle()) == 0.0f;
    if (matched && !_matched) StartRoutine(statueMatchActions.DoSequence());
    _matched = matched;
}

void StatueLogic::OnDisable() { _matched = false; }

ENG_REGISTER_TYPE(StatueLogic);
