/*
 * Keeps three turning pieces from clashing by writing their angles each frame, and swaps two sets
 * of stair brushes to match. Update first holds the stairs back, then lets the heroine's brush
 * decide their angle, and last reads that angle to hold the exit back and choose the brushes, so
 * the steps must stay in this order. The trigger separately starts a configured action sequence.
 */
#include "game/finale/InsideCubeControlLogic.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/pieces/Rotatable.h"

void InsideCubeControlLogic::Reflect(eng::TypeBuilder<InsideCubeControlLogic>& t) {
    t.Base<TriggerItem>()
        .Field("rotExit", &InsideCubeControlLogic::rotExit)
        .Field("rotMainStairs", &InsideCubeControlLogic::rotMainStairs)
        .Field("rotStairPillar", &InsideCubeControlLogic::rotStairPillar)
        .Field("player", &InsideCubeControlLogic::player)
        .Field("MainStairNavNodes", &InsideCubeControlLogic::MainStairNavNodes)
        .Field("MainStairOccludedNavNodes", &InsideCubeControlLogic::MainStairOccludedNavNodes)
        .Field("closeCubeSequence", &InsideCubeControlLogic::closeCubeSequence)
        .Field("MainStairsOpen", &InsideCubeControlLogic::MainStairsOpen)
        .Field("test", &InsideCubeControlLogic::test)
        .Target("DoTrigger", &InsideCubeControlLogic::DoTrigger);
}

void InsideCubeControlLogic::Trigger() { StartRoutine(closeCubeSequence.DoSequence()); }

namespace {
// A missing piece counts as still here and as not turned in TurnedAway, so it blocks nothing.
bool Moving(const Rotatable* piece) { return piece && (piece->dragging() || piece->snapping()); }
bool TurnedAway(const Rotatable* piece) { return piece && piece->currentAngle() > InsideCubeControlLogic::kOpenAngle; }
bool Holds(const std::vector<eng::Ref<NavBrushComponent>>& brushes, const NavBrushComponent* brush) {
    return brush && std::find(brushes.begin(), brushes.end(), brush) != brushes.end();
}
void SetActive(const std::vector<eng::Ref<NavBrushComponent>>& brushes, bool active) {
    for (const auto& brush : brushes)
        if (brush) brush->gameObject()->SetActive(active);
}
} // namespace

void InsideCubeControlLogic::Update() {
    Rotatable* stairs = rotMainStairs.get();
    if (!stairs) return;
    // Stairs are pushed back to 0 only while dragged or snapping; stairs already standing open are
    // left as they are.
    if ((TurnedAway(rotStairPillar.get()) || TurnedAway(rotExit.get())) && Moving(stairs)) stairs->ApplyAngle(0.0f);
    if (player) {
        const NavBrushComponent* at = player->lastValidBrush();
        // The occluded set is tested first, so a brush in both lists closes the stairs. This runs
        // after the hold above and overrides it: on a main stair brush the stairs go to 90 even
        // with the pillar turned.
        if (Holds(MainStairOccludedNavNodes, at)) stairs->ApplyAngle(0.0f);
        else if (Holds(MainStairNavNodes, at)) stairs->ApplyAngle(90.0f);
    }
    if (TurnedAway(stairs)) {
        if (Moving(rotExit.get())) rotExit->ApplyAngle(0.0f);
        // The flag records which set is active, so the brushes are switched only when the stairs
        // cross the open angle. With its default of true, stairs that begin closed cause one swap
        // in the first Update.
        if (!MainStairsOpen) {
            SetActive(MainStairNavNodes, true);
            SetActive(MainStairOccludedNavNodes, false);
            MainStairsOpen = true;
        }
    } else if (MainStairsOpen) {
        SetActive(MainStairNavNodes, false);
        SetActive(MainStairOccludedNavNodes, true);
        MainStairsOpen = false;
    }
}

ENG_REGISTER_TYPE(InsideCubeControlLogic);
