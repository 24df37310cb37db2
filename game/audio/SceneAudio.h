#pragma once
// The soundscape of a level scene, on the scene root: the ambience loop
// starts once half a second of game time has passed (unless the scene shows
// the forced ending), the storyteller's music takes its place while she
// talks, and of all crows only the nearest one on screen is heard walking.
// Stopping the ambience stops the storyteller, idol and ending music, the
// Thief layers and every water loop with it; it stays stopped until
// PlayAmbience is called again.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class IFootstepCrow;

class SceneAudio : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SceneAudio>& t);

    std::string ambientEvent;      // "World/Amb/LevelSelect" when empty at start
    std::string crowFootstepEvent; // "Crow/Footstep/Default" when empty at start

    static inline const std::string storytellerEvent = "StoryTeller";
    static inline const std::string idolEvent = "Quenna/Idol/Loop";
    static inline const std::string endMotifEvent = "Ending/Motif";
    // Seconds of game time after start before the ambience starts by itself.
    static constexpr float kAmbienceDelay = 0.5f;

    // ---- action targets ----
    void StopAllWater();
    void AttachAudioListenerToPlayer();
    // Also run by name through delayed calls.
    void PlayAmbience();
    void PlayStoryteller();

    void StopAmbience();
    void BeginStorytellerAmbience();
    void EndStorytellerAmbience();

    bool ambiencePlaying() const { return _ambiencePlaying; }

    void Start() override;
    void Update() override;

private:
    void UpdateCrowFootsteps();

    std::vector<std::pair<eng::Ref<eng::Behaviour>, IFootstepCrow*>> _crows;
    bool _ambiencePlaying = false;
    bool _isEndingPlaying = false;
    float _startTime = 0.0f;
};
