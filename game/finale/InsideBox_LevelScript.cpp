/*
 * Decides each frame which of four parts holds the stage. Update picks the first part away from
 * rest and, if its active flag is still clear, calls TakeLid or TakeCover to show its toggle set,
 * close the other handles and move the shared pieces. Once all parts are at rest, BackAtRest opens
 * the handles and clears the flags, which readies the next takeover; until then a part takes over
 * at most once. After PassedFirstStage, Update returns at once.
 */
#include "game/finale/InsideBox_LevelScript.h"

#include "engine/anim/Animation.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/ai/AIController.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Rotatable.h"
#include "game/puzzles/CombinationLock.h"
#include "game/puzzles/RotationDebug.h"
#include "game/puzzles/ToggleSet.h"
#include "game/touch/GameTouchable.h"

void InsideBox_LevelScript::Reflect(eng::TypeBuilder<InsideBox_LevelScript>& t) {
    t.Base<eng::Behaviour>()
        .Field("rotatableA", &InsideBox_LevelScript::rotatableA)
        .Field("rotatableB", &InsideBox_LevelScript::rotatableB)
        .Field("draggerC", &InsideBox_LevelScript::draggerC)
        .Field("draggerD", &InsideBox_LevelScript::draggerD)
        .Field("_handleA", &InsideBox_LevelScript::_handleA)
        .Field("_handleB", &InsideBox_LevelScript::_handleB)
        .Field("_handleC", &InsideBox_LevelScript::_handleC)
        .Field("_handleD", &InsideBox_LevelScript::_handleD)
        .Field("handleAnimContainerA", &InsideBox_LevelScript::handleAnimContainerA)
        .Field("handleAnimContainerB", &InsideBox_LevelScript::handleAnimContainerB)
        .Field("handleAnimContainerC", &InsideBox_LevelScript::handleAnimContainerC)
        .Field("handleAnimContainerD", &InsideBox_LevelScript::handleAnimContainerD)
        .Field("lidChild", &InsideBox_LevelScript::lidChild)
        .Field("lidParentA", &InsideBox_LevelScript::lidParentA)
        .Field("lidParentB", &InsideBox_LevelScript::lidParentB)
        .Field("coverChild", &InsideBox_LevelScript::coverChild)
        .Field("coverParentMain", &InsideBox_LevelScript::coverParentMain)
        .Field("coverParentC", &InsideBox_LevelScript::coverParentC)
        .Field("coverParentD", &InsideBox_LevelScript::coverParentD)
        .Field("toggleController", &InsideBox_LevelScript::toggleController)
        .Field("crowC", &InsideBox_LevelScript::crowC)
        .Field("crowD", &InsideBox_LevelScript::crowD)
        .Field("activeA", &InsideBox_LevelScript::activeA)
        .Field("activeB", &InsideBox_LevelScript::activeB)
        .Field("activeC", &InsideBox_LevelScript::activeC)
        .Field("activeD", &InsideBox_LevelScript::activeD)
        .Field("passedFirstStage", &InsideBox_LevelScript::passedFirstStage)
        .Field("atRestPosition", &InsideBox_LevelScript::atRestPosition)
        .Field("combinationLock", &InsideBox_LevelScript::combinationLock)
        .Field("toggleController2", &InsideBox_LevelScript::toggleController2)
        .Field("combinationLockTrigger", &InsideBox_LevelScript::combinationLockTrigger)
        .Field("checksForSecondStage", &InsideBox_LevelScript::checksForSecondStage)
        .Field("showSecondStage", &InsideBox_LevelScript::showSecondStage)
        .Target("PassedFirstStage", &InsideBox_LevelScript::PassedFirstStage);
}

void InsideBox_LevelScript::PlayInContainer(eng::Transform* container, std::string_view clip) {
    if (!container) return;
    for (eng::Animation* anim : container->gameObject()->GetComponentsInChildren<eng::Animation>(true)) {
        // The container may hold players that lack this clip; they are passed over and keep what
        // they are playing.
        if (!anim->GetState(clip)) continue;
        // Stopping and rewinding first makes a clip that is partly played start again from its
        // beginning.
        anim->Stop(clip);
        anim->Rewind(clip);
        anim->Play(clip);
    }
}

GameTouchable* InsideBox_LevelScript::Handle(int part) const {
    // The order must match the Part values, as the part is used directly as the index: C is 2 and
    // gives _handleC. The part must be 0 to 3, and the result is null when that handle is not
    // assigned.
    const eng::Ref<GameTouchable>* handles[] = {&_handleA, &_handleB, &_handleC, &_handleD};
    return handles[part]->get();
}

eng::Transform* InsideBox_LevelScript::Container(int part) const {
    const eng::Ref<eng::Transform>* containers[] = {&handleAnimContainerA, &handleAnimContainerB,
                                                    &handleAnimContainerC, &handleAnimContainerD};
    return containers[part]->get();
}

void InsideBox_LevelScript::DisableHandle(int part) {
    GameTouchable* handle = Handle(part);
    // A handle that is already closed is left alone, so a takeover does not replay its closing
    // clip.
    if (!handle || !handle->isEnabled) return;
    handle->Disable();
    PlayInContainer(Container(part), "Close");
}

void InsideBox_LevelScript::EnableHandle(int part) {
    GameTouchable* handle = Handle(part);
    // BackAtRest calls this for each part on every frame at rest; without this check the opening
    // clip would restart each time.
    if (!handle || handle->isEnabled) return;
    handle->Enable();
    PlayInContainer(Container(part), "Open");
}

// The part's own handle is left as it is, neither closed nor opened, so the piece in use can still
// be moved.
void InsideBox_LevelScript::DisableAllBut(int part) {
    for (int other = A; other <= D; ++other)
        if (other != part) DisableHandle(other);
}

void InsideBox_LevelScript::Awake() { RotationDebug::SetAllForGameplay(); }

void InsideBox_LevelScript::Start() {
    if (crowC) crowC->SetCrowIdle();
    if (crowD) crowD->SetCrowIdle();
}

void InsideBox_LevelScript::PassedFirstStage() {
    // With this set, Update no longer reaches BackAtRest, so the handles closed below are not
    // opened again by it.
    passedFirstStage = true;
    for (int part = A; part <= D; ++part) DisableHandle(part);
    if (crowC) crowC->SetCrowIdle();
    if (crowD) crowD->SetCrowIdle();
}

void InsideBox_LevelScript::TakeLid(int part, eng::Transform* parent) {
    // The part number is passed on as the toggle set to show, 0 for A and 1 for B, so the
    // controller's sets must follow the same order.
    if (toggleController) toggleController->ShowOnly(part);
    DisableAllBut(part);
    // A and B share one lid child. Zeroing its local pose after the new parent is set puts it
    // exactly on that parent, with no offset left from the last one.
    if (lidChild && parent) {
        lidChild->SetParent(parent);
        lidChild->SetLocalPositionAndRotation(eng::Vector3(0.0f), eng::math::Identity());
    }
}

void InsideBox_LevelScript::TakeCover(int part) {
    const bool c = part == C;
    if (toggleController) toggleController->ShowOnly(part);
    // The crow of the opened cover is put on its last valid brush before it starts to walk. The
    // other crow is not touched here.
    if (AIController* crow = (c ? crowC : crowD).get()) {
        crow->Teleport(crow->lastValidBrush());
        crow->SetCrowWalking();
    }
    DisableAllBut(part);
    AxisDragger* other = (c ? draggerD : draggerC).get();
    eng::Transform* parent = (c ? coverParentC : coverParentD).get();
    // Both sliders return to the main parent first, which undoes what an earlier takeover by the
    // other cover left behind. Then the slider not in use and the cover child go under the taken
    // part's parent. For C, draggerC ends under coverParentMain, while draggerD and coverChild end
    // under coverParentC.
    for (AxisDragger* dragger : {draggerC.get(), draggerD.get()})
        if (dragger && coverParentMain) dragger->transform()->SetParent(coverParentMain.get());
    if (other && parent) other->transform()->SetParent(parent);
    if (coverChild && parent) coverChild->SetParent(parent);
    // Comes last because a local position is relative to the parent just set. Only the position is
    // zeroed; unlike the lid, these pieces have no rotation written.
    for (eng::Transform* moved : {coverChild.get(), draggerC ? draggerC->transform() : nullptr,
                                  draggerD ? draggerD->transform() : nullptr})
        if (moved) moved->SetLocalPosition(eng::Vector3(0.0f));
}

// Runs on every frame at rest. The crow lines read the flags, so they must come before the flags
// are cleared; this way a crow is sent to idle once after its cover was open, not on each frame.
void InsideBox_LevelScript::BackAtRest() {
    if (activeC && crowC) crowC->SetCrowIdle();
    if (activeD && crowD) crowD->SetCrowIdle();
    for (int part = A; part <= D; ++part) EnableHandle(part);
    activeA = activeB = activeC = activeD = false;
}

void InsideBox_LevelScript::Update() {
    if (passedFirstStage) return;
    // A rests at its maximum, the other three at their minimum. A part that is not assigned counts
    // as at rest.
    if (rotatableA && !rotatableA->AtMaximum()) {
        // The flag is tested inside the branch and not in the outer condition. A part that has
        // already taken over thus still holds off the later parts and keeps Update from falling
        // through to BackAtRest.
        if (!activeA) {
            activeA = true;
            TakeLid(A, lidParentA.get());
        }
    } else if (rotatableB && !rotatableB->AtMinimum()) {
        if (!activeB) {
            activeB = true;
            TakeLid(B, lidParentB.get());
        }
    } else if (draggerC && !draggerC->AtMinimum()) {
        if (!activeC) {
            activeC = true;
            TakeCover(C);
        }
    } else if (draggerD && !draggerD->AtMinimum()) {
        if (!activeD) {
            activeD = true;
            TakeCover(D);
        }
    } else {
        BackAtRest();
    }
}

ENG_REGISTER_TYPE(InsideBox_LevelScript);
