#pragma once
// The director of the finale cinematic: it holds the scene's scripted crows
// in release order (highest first, the chosen first crow ahead of them),
// releases them and melts them one after another at shrinking intervals,
// fades the stars in and out, waits for the star rotator to be turned to
// 180 degrees, and sets the tower up after the idol scene.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}
class AutoInterp;
class CrowFinale;
class Rotatable;
class ToggleController;
class TriggerableActionSequence;

class FinaleCinematicLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FinaleCinematicLogic>& t);

    std::vector<eng::Ref<CrowFinale>> crows;
    eng::Ref<CrowFinale> firstCrow;
    // The running wait between crows; each release or melt shrinks it.
    float meltDelay = 3.0f;
    eng::Ref<Rotatable> starRotator;
    eng::Ref<TriggerableActionSequence> postStarSequence;
    eng::Ref<ToggleController> toggle;
    eng::Ref<ToggleController> totemToggle;
    eng::Ref<eng::Transform> towerRoot;
    eng::Ref<Rotatable> towerRotator;
    std::vector<eng::Ref<AutoInterp>> stars;

    // Waits shrink by these factors down to these floors.
    static constexpr float kReleaseFactor = 0.8f, kReleaseFloor = 0.2f;
    static constexpr float kMeltFactor = 0.75f, kMeltFloor = 0.25f;
    // The star rotator counts as turned within this many degrees of 180.
    static constexpr float kStarTolerance = 1.0f;

    // ---- action targets ----
    void StartCrowsWalking();
    void StartCrowsMelting();
    void DoPostIdolTowerSetup();
    eng::Routine FadeStarsIn();
    void FadeStarsOut();
    void CrowsLookAtStars();

    // Every scripted crow of the scene by height, highest first (equal
    // heights keep scene order), with firstCrow moved to the front.
    void CollectCrows();

    void Start() override;
    void Update() override;

private:
    // Releases or melts each crow in order, waiting meltDelay after each,
    // shrunk by factor while above floor.
    eng::Routine CrowSeries(bool release, float factor, float floor);
};
