#pragma once
// The expansion hub: eight portals, one per expansion level. On arrival it
// marks each portal's completion, finds the artefact earned since the last
// visit, and shows the finale portal at once or after that artefact's reveal.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}
class AutoInterp;
class DistanceSwitch;
class LSEPortal;
class MaterialInstantiator;
class TriggerableActionSequence;

class LSEPortalManager : public eng::Behaviour {
public:
    static constexpr int kPortalCount = 8;
    static constexpr int kFinalePortal = 7;
    static constexpr int kRevealFinalePhase = 3;

    static void Reflect(eng::TypeBuilder<LSEPortalManager>& t);

    eng::Ref<TriggerableActionSequence> worldSelectStartup;
    eng::Ref<TriggerableActionSequence> revealFinaleSequence;
    eng::Ref<TriggerableActionSequence> showFinaleImmediateSequence;
    eng::Ref<DistanceSwitch> waitForArtifactSequenceSwitch;
    std::array<bool, kPortalCount> expansionLevelCompleted{};
    // In catalogue order, Volcano to Rebuild.
    std::vector<eng::Ref<LSEPortal>> lsePortalList;
    int newArtifact = -1;
    int newPhase = -1;
    bool unlockAllLevels = false;
    std::vector<eng::Ref<MaterialInstantiator>> phase3Lines;
    eng::Ref<AutoInterp> phase3Interp;
    eng::Ref<eng::GameObject> constellation;

    // ---- action targets ----
    void DoNewArtifactSequence();
    void DoRevealButtonSequence();
    void ActivateDebugMode();
    void DeActivateDebugMode();
    void ResetSave();

    void DeactivateOtherPortals(LSEPortal* newActivePortal);
    void Refresh();

    void Start() override;
    void LateUpdate() override;

private:
    LSEPortal* Portal(int index) const;
};
