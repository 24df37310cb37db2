/*
 * Start gathers the scene's crows in order and hides them; StartCrowsWalking later shows and
 * releases them through CrowSeries, which StartCrowsMelting reuses to melt them. Both series keep
 * their wait in the shared meltDelay, so they should not run at the same time. Update
 * independently watches the star rotator and fires postStarSequence when it comes to rest at its
 * goal. The other targets handle the tower and the stars, and turn the crows' heads.
 */
#include "game/finale/FinaleCinematicLogic.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/core/D.h"
#include "game/finale/CrowFinale.h"
#include "game/movers/AutoInterp.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/puzzles/ToggleSet.h"
#include "game/scene/GameScene.h"

void FinaleCinematicLogic::Reflect(eng::TypeBuilder<FinaleCinematicLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("crows", &FinaleCinematicLogic::crows)
        .Field("firstCrow", &FinaleCinematicLogic::firstCrow)
        .Field("meltDelay", &FinaleCinematicLogic::meltDelay)
        .Field("starRotator", &FinaleCinematicLogic::starRotator)
        .Field("postStarSequence", &FinaleCinematicLogic::postStarSequence)
        .Field("toggle", &FinaleCinematicLogic::toggle)
        .Field("totemToggle", &FinaleCinematicLogic::totemToggle)
        .Field("towerRoot", &FinaleCinematicLogic::towerRoot)
        .Field("towerRotator", &FinaleCinematicLogic::towerRotator)
        .Field("stars", &FinaleCinematicLogic::stars)
        .Target("StartCrowsWalking", &FinaleCinematicLogic::StartCrowsWalking)
        .Target("StartCrowsMelting", &FinaleCinematicLogic::StartCrowsMelting)
        .Target("DoPostIdolTowerSetup", &FinaleCinematicLogic::DoPostIdolTowerSetup)
        .Target("FadeStarsIn", &FinaleCinematicLogic::FadeStarsIn)
        .Target("FadeStarsOut", &FinaleCinematicLogic::FadeStarsOut)
        .Target("CrowsLookAtStars", &FinaleCinematicLogic::CrowsLookAtStars);
}

void FinaleCinematicLogic::CollectCrows() {
    std::vector<CrowFinale*> found = eng::FindObjectsOfType<CrowFinale>();
    // A stable sort: crows at one height go in the order the scene holds them,
    // so the cinematic plays the same every time.
    std::stable_sort(found.begin(), found.end(), [](const CrowFinale* a, const CrowFinale* b) {
        return a->transform()->position().y > b->transform()->position().y;
    });
    // This replaces whatever the list held, including crows set in level data.
    crows.assign(found.begin(), found.end());
    auto first = std::find(crows.begin(), crows.end(), firstCrow);
    if (!firstCrow) {
        D::Error("FinaleCinematicLogic", objectName(), "has no firstCrow; the crows go by height alone", gameObject());
    } else if (first == crows.end()) {
        D::Error("FinaleCinematicLogic", objectName(), "firstCrow", firstCrow->objectName(),
                 "is not one of the scene's crows; the crows go by height alone", gameObject());
    } else if (!crows.empty()) {
        // This is a swap, not a shift: with A, B, C, D by height and C as firstCrow, the order
        // becomes C, B, A, D, so the highest crow takes C's old place.
        std::iter_swap(crows.begin(), first);
    }
}

void FinaleCinematicLogic::Start() {
    CollectCrows();
    // The list was just filled with found objects, so no null check is needed here, unlike in the
    // later loops.
    for (const auto& crow : crows) crow->SetVisible(false);
}

void FinaleCinematicLogic::Update() {
    Rotatable* star = starRotator.get();
    // The rotator must be at rest, so sweeping through 180 in mid-turn does not count, and its
    // angle is ignored while dragging is disabled.
    if (!star || !star->dragEnabled || !star->isStationary()) return;
    // DeltaAngle wraps full turns, so 540 matches as well as 180. Being off by exactly one degree
    // does not count.
    if (std::fabs(eng::math::DeltaAngle(star->currentAngle(), 180.0f)) >= kStarTolerance) return;
    // Dragging off first: the check cannot fire twice.
    star->DisableDrag();
    if (postStarSequence) postStarSequence->TriggerActions();
    else D::Error("FinaleCinematicLogic", objectName(), "has no postStarSequence", gameObject());
}

eng::Routine FinaleCinematicLogic::CrowSeries(bool release, float factor, float floor) {
    // A copy: the list may be collected again while the series runs.
    const std::vector<eng::Ref<CrowFinale>> order = crows;
    for (const auto& ref : order) {
        if (CrowFinale* crow = ref.get()) {
            if (release) {
                crow->SetVisible(true);
                crow->StartMoving();
            } else {
                crow->TriggerMelt();
            }
        }
        // The wait shrinks before it is used, so from 2.0 a release waits 1.6, 1.28, 1.024 and so
        // on. The floor is tested before shrinking, so the last value can fall below it: 0.215 is
        // still above 0.2 and becomes about 0.172.
        if (meltDelay > floor) meltDelay *= factor;
        // A crow that is gone still takes its turn's wait, which keeps the rhythm of the rest.
        co_yield eng::Seconds{meltDelay};
    }
}

void FinaleCinematicLogic::StartCrowsWalking() {
    // Each start resets the delay, so neither the value in level data nor the one left by an
    // earlier series matters.
    meltDelay = 2.0f;
    StartRoutine(CrowSeries(true, kReleaseFactor, kReleaseFloor));
}

void FinaleCinematicLogic::StartCrowsMelting() {
    meltDelay = 2.0f;
    StartRoutine(CrowSeries(false, kMeltFactor, kMeltFloor));
}

void FinaleCinematicLogic::DoPostIdolTowerSetup() {
    if (!toggle || !towerRoot) return;
    NavManager* nav = GameScene::navManager();
    // The turn and the toggle sit between Began and Ended so that navigation gets them as one
    // change. Any early return added between the two must still call Ended.
    if (nav) nav->NotifyReconfigurationBegan(towerRoot->gameObject());
    if (towerRotator) towerRotator->ApplyAngle(360.0f);
    else D::Error("FinaleCinematicLogic", objectName(), "has no towerRotator", gameObject());
    toggle->ShowOnly(1);
    if (nav) nav->NotifyReconfigurationEnded();
    if (totemToggle) totemToggle->ShowOnly(0);
}

eng::Routine FinaleCinematicLogic::FadeStarsIn() {
    const std::vector<eng::Ref<AutoInterp>> order = stars;
    for (const auto& star : order) {
        if (star) star->Interp();
        // The wait follows each star, the last and any null ones included, so four stars take two
        // seconds.
        co_yield eng::Seconds{0.5f};
    }
}

void FinaleCinematicLogic::FadeStarsOut() {
    // Unlike the fade in, all stars reverse in the same frame.
    for (const auto& star : stars)
        if (star) star->ReverseInterp();
}

void FinaleCinematicLogic::CrowsLookAtStars() {
    for (const auto& crow : crows)
        if (crow) crow->StartHeadLook();
}

ENG_REGISTER_TYPE(FinaleCinematicLogic);
