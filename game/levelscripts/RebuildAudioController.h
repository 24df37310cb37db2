#pragma once
// The altars' sound: each activated altar adds one more layer (up to four),
// each deactivation takes the top one away, and a timed fade moves every
// layer's "Fade" to its target and then stops them all. The layers also stop
// whenever the scene's ambience does.
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/LevelAudioLayers.h"

namespace eng { class GameObject; template <class T> class TypeBuilder; }

class RebuildAudioController : public eng::Behaviour, public IAmbienceLayer {
public:
    static void Reflect(eng::TypeBuilder<RebuildAudioController>& t);

    static constexpr int kAltars = 4;

    std::string _altarEvent = "World/Rebuild/Altar/";
    float fadeTargetValue = 1.0f;
    float fadeDuration = 4.0f; // seconds

    // ---- action targets ----
    void ActivateAltar();
    void DeactivateAltar();
    void StartAltarFade();
    eng::Routine RunAltarFade();

    // Ends the fade and stops every altar layer.
    void KillAudio() override;

    int altarsActivated() const { return _altarsActivated; }
    bool fading() const { return _fading; }
    float fadeValue() const { return _fadeValue; }
    // The event of altar number n (1 to 4).
    std::string AltarEvent(int n) const { return _altarEvent + std::to_string(n); }

    void Start() override;
    void Update() override;

private:
    int _altarsActivated = 0;
    bool _fading = false;
    float _startTime = 0.0f;
    float _from = 0.0f;
    float _fadeValue = 0.0f;
    eng::Ref<eng::GameObject> _sceneAudioObject;
};
