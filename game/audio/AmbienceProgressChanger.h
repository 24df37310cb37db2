#pragma once
// Raises the level's shared progress value towards a target over a time and
// feeds it to the ambience as "level_progress". Every changer resets the
// value to 0 when it awakes, so each level with one starts from 0.
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}

class AmbienceProgressChanger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AmbienceProgressChanger>& t);

    static inline float ambienceProgressValue = 0.0f; // 0..1, read by the ambience and the Thief layers

    float targetValue = 1.0f;
    float duration = 4.0f; // seconds

    // ---- action targets ----
    void StartAmbienceFade();
    eng::Routine RunAmbienceFade(); // ends once the fade has

    bool fading() const { return _fading; }

    void Awake() override { ambienceProgressValue = 0.0f; }
    void Start() override;
    void Update() override;

private:
    void PushValue();

    bool _fading = false;
    float _startTime = 0.0f;
    float _from = 0.0f;
    std::string _ambientEvent;
    eng::Ref<eng::GameObject> _sceneAudioObject;
};
