#pragma once
// The level select's tower: the state of every door, the angle the tower is
// turned to on arrival, the completion, unlock and finale sequences, and the
// reset and debug switches the scene's sequences call by name.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/IForcedEnding.h"
#include "game/levelnames/LevelName.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}
class AutoRotator;
class Rotatable;
class TriggerableActionSequence;
class UnlockableLevel;

class LevelUnlockLogic : public eng::Behaviour, public IForcedEnding {
public:
    static void Reflect(eng::TypeBuilder<LevelUnlockLogic>& t);

    eng::Ref<Rotatable> rotator;
    eng::Ref<TriggerableActionSequence> normalSequence;
    eng::Ref<TriggerableActionSequence> finaleSequence;
    eng::Ref<TriggerableActionSequence> normalToWorldSelectSequence;
    eng::Ref<AutoRotator> finaleAutoRotator;
    eng::Ref<eng::GameObject> finaleGround;
    // Show the ending; also raised at wake by the catalogue's request.
    bool forceShowEnding = false;
    // The scene audio leaves the ambience off while the ending shows.
    bool forcesEnding() const override { return forceShowEnding; }
    // Replay the completion of the last played level as if it were new.
    bool forceShowLevelComplete = false;
    // At wake, request the passage to the world select for this arrival.
    bool forceShowAfterEnding = false;
    std::vector<eng::Ref<UnlockableLevel>> unlockableLevels;

    // The next ordinary arrival on the main level select plays the passage to
    // the world select (and clears it); the expansion hub only reads it.
    static inline bool doNormalToWorldSelectSequence = false;
    // Every door shows as unlocked.
    static inline bool debugMode = false;

    // The level played after `level`: Intro after the Prelude (skipping the
    // level select itself), None from Zen on and for None.
    static LevelName GetNextPlayableLevel(LevelName level);
    // The tower angle that faces the door of `level` (one snap step per door, Prelude at 0).
    static float DoorAngle(float snapAngle, LevelName level);

    // ---- action targets ----
    void ResetSave();
    void ActivateDebugMode();
    void DeActivateDebugMode();
    void StartNextLevelUnlockSequence();
    void SetNormalToWorldSelectSequence() { doNormalToWorldSelectSequence = true; }
    void PostNormalLevelSelectSequence();

    // The scene events that keep the display awake while a sequence plays.
    void DisableScreenDimming();
    void EnableScreenDimming();

    void RefreshLevelsState();
    // Refreshes every door and turns the tower; an arrival (not resetting)
    // also starts the arrival and completion sequences.
    void UpdateRotator(bool resetting);
    // The door of `level`, or null.
    UnlockableLevel* FindDoor(LevelName level) const;
    void CollectDoors();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeDimming(bool subscribe);

    // The finale runs once per scene, however often a reset refresh repeats.
    bool _finaleStarted = false;
};
