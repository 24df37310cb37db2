#pragma once
// The musical layers of the Thief level: steam, clicks, a melody and its
// accompaniment on the scene root, each layer following the level's
// progress value while it plays.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}

class ThiefAudioController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ThiefAudioController>& t);

    static inline const std::string melodyEvent = "World/Amb/ThiefMelody";
    static inline const std::string steamStartEvent = "World/Thief/Steam/Start";
    static inline const std::string steamEndEvent = "World/Thief/Steam/End";
    static inline const std::string steamLoopEvent = "World/Thief/Steam/Loop";
    static inline const std::string clicksEvent = "World/Amb/ThiefClicks";
    static inline const std::string accompanimentEvent = "World/Amb/ThiefAccompaniment";

    // ---- action targets ----
    void StartSteam();
    void EndSteam();
    void StartClicks();
    void StopClicks();
    void StartMelody() { PlayMelody(); }
    void StopMelody();
    void StartOnCheckpoint();
    // Also run by name through a delayed call.
    void PlayMelody();

    // Stops every layer (the scene's ambience stop calls it).
    void KillAudio();

    bool clicksStarted() const { return _clicksStarted; }
    bool melodyStarted() const { return _melodyStarted; }

    void Start() override;
    void LateUpdate() override { PushParameter(); }

private:
    void Post(const std::string& name);
    void PushParameter();

    eng::Ref<eng::GameObject> _sceneAudioObject;
    bool _clicksStarted = false;
    bool _melodyStarted = false;
};
