/*
 * Each frame this compares the current stage's walkers with their goal brushes and, once they have
 * all arrived while the switch is released, stops the crows and starts that stage's sequence.
 * CheckStages does not advance stage itself: the ActivateStage targets do that, and nothing is
 * tested while it is still -1. The same Update then switches the brushes gathered in Start on or
 * off by their height.
 */
#include "game/finale/AutoWalkerLevelLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/ai/AIController.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/triggers/TriggerAllCrows.h"

void AutoWalkerLevelLogic::Reflect(eng::TypeBuilder<AutoWalkerLevelLogic>& t) {
    t.Base<TriggerItem>()
        .Field("walkerIntroA", &AutoWalkerLevelLogic::walkerIntroA)
        .Field("walkerA", &AutoWalkerLevelLogic::walkerA)
        .Field("walker2A", &AutoWalkerLevelLogic::walker2A)
        .Field("walker2B", &AutoWalkerLevelLogic::walker2B)
        .Field("walker3A", &AutoWalkerLevelLogic::walker3A)
        .Field("walker3B", &AutoWalkerLevelLogic::walker3B)
        .Field("walker4A", &AutoWalkerLevelLogic::walker4A)
        .Field("walker4B", &AutoWalkerLevelLogic::walker4B)
        .Field("ActivatePlayerPath1", &AutoWalkerLevelLogic::ActivatePlayerPath1)
        .Field("ActivatePlayerPath2", &AutoWalkerLevelLogic::ActivatePlayerPath2)
        .Field("ActivatePlayerPath3", &AutoWalkerLevelLogic::ActivatePlayerPath3)
        .Field("ActivatePlayerPath4", &AutoWalkerLevelLogic::ActivatePlayerPath4)
        .Field("ActivatePlayerPath5", &AutoWalkerLevelLogic::ActivatePlayerPath5)
        .Field("triggerButton", &AutoWalkerLevelLogic::triggerButton)
        .Field("complete", &AutoWalkerLevelLogic::complete)
        .Field("stage", &AutoWalkerLevelLogic::stage)
        .Target("ActivateStage0", &AutoWalkerLevelLogic::ActivateStage0)
        .Target("ActivateStage1", &AutoWalkerLevelLogic::ActivateStage1)
        .Target("ActivateStage2", &AutoWalkerLevelLogic::ActivateStage2)
        .Target("ActivateStage3", &AutoWalkerLevelLogic::ActivateStage3)
        .Target("ActivateStage4", &AutoWalkerLevelLogic::ActivateStage4)
        .Target("TriggerPlayerPath1", &AutoWalkerLevelLogic::TriggerPlayerPath1)
        .Target("TriggerPlayerPath2", &AutoWalkerLevelLogic::TriggerPlayerPath2)
        .Target("TriggerPlayerPath3", &AutoWalkerLevelLogic::TriggerPlayerPath3)
        .Target("TriggerPlayerPath4", &AutoWalkerLevelLogic::TriggerPlayerPath4)
        .Target("TriggerPlayerPath5", &AutoWalkerLevelLogic::TriggerPlayerPath5);
}

void AutoWalkerLevelLogic::Start() {
    // The list is built once here, so this class does not cull brushes created later.
    allBrushes.clear();
    // Inactive ones too: a brush below the ground may be switched off already.
    for (NavBrushComponent* brush : eng::FindObjectsOfType<NavBrushComponent>(true)) allBrushes.emplace_back(brush);
}

bool AutoWalkerLevelLogic::AtGoal(const AIController* walker) {
    if (!walker) return false;
    // Only the front entry counts as the goal; later entries are ignored, and an empty list or a
    // null front means the walker cannot arrive.
    if (walker->PathCompleteNavPoints.empty() || !walker->PathCompleteNavPoints.front()) {
        // insert reports true only for a walker not yet in the set, so the error is logged once
        // per walker and not every frame.
        if (_reportedNoGoal.insert(walker).second)
            D::Error("AutoWalkerLevelLogic", objectName(), "walker", walker->objectName(),
                     "has no goal brush in PathCompleteNavPoints; it never counts as arrived", gameObject());
        return false;
    }
    // Arrival is pointer identity with the last valid brush, so a walker without one has not
    // arrived.
    const NavBrushComponent* at = walker->lastValidBrush();
    return at && at == walker->PathCompleteNavPoints.front().get();
}

// A missing triggerButton counts as not released, so no stage can fire from CheckStages without
// it.
bool AutoWalkerLevelLogic::Released() const { return triggerButton && !triggerButton->initialState; }

void AutoWalkerLevelLogic::StartPlayerPath(ActionSequence& path) {
    // The button is tested again because the TriggerPlayerPath targets can be called directly,
    // without Released having run first.
    if (triggerButton) triggerButton->StopAllCrows();
    StartRoutine(path.DoSequence());
}

// No later stage follows this one to move stage off 4, so complete is the latch that keeps
// CheckStages from starting path 5 again. It is set here, so a direct call of the target latches
// it too.
void AutoWalkerLevelLogic::TriggerPlayerPath5() {
    StartPlayerPath(ActivatePlayerPath5);
    complete = true;
}

void AutoWalkerLevelLogic::CheckStages() {
    // Stopping the walkers puts the switch back, so each stage fires once per release.
    if (stage == 0 && AtGoal(walkerIntroA.get()) && Released()) TriggerPlayerPath1();
    if (stage == 1 && AtGoal(walkerA.get()) && Released()) TriggerPlayerPath2();
    // Both walkers must stand on their goals in the same frame. The tests short-circuit, so
    // walker2B's missing goal is not reported until walker2A has arrived.
    if (stage == 2 && AtGoal(walker2A.get()) && AtGoal(walker2B.get()) && Released()) TriggerPlayerPath3();
    if (stage == 3 && AtGoal(walker3A.get()) && AtGoal(walker3B.get()) && Released()) TriggerPlayerPath4();
    if (stage == 4 && !complete && AtGoal(walker4A.get()) && AtGoal(walker4B.get()) && Released())
        TriggerPlayerPath5();
}

void AutoWalkerLevelLogic::CullBrushes() {
    for (const auto& ref : allBrushes) {
        NavBrushComponent* brush = ref.get();
        if (!brush) continue;
        eng::GameObject* object = brush->gameObject();
        const float height = brush->transform()->position().y;
        // Height zero is a dead band that keeps the present state: a brush at -0.5 goes off, stays
        // off at 0 and comes back at 0.5. A brush above the ground that something else switched
        // off is switched on again here.
        if (object->activeSelf() && height < 0.0f) object->SetActive(false);
        else if (!object->activeSelf() && height > 0.0f) object->SetActive(true);
    }
}

void AutoWalkerLevelLogic::Update() {
    CheckStages();
    CullBrushes();
}

ENG_REGISTER_TYPE(AutoWalkerLevelLogic);
