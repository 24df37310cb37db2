#pragma once
// The settings of the exhibition editions: a level timer and the buttons a
// museum build hides. This edition carries their fields and defaults so
// scenes that set them load; it has no behaviour of theirs.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

class KMLevelTimer : public eng::Behaviour {
public:
    enum class TimerState { WaitForValidLevel = 0, StartTimer = 1, Stop = 2 };
    static void Reflect(eng::TypeBuilder<KMLevelTimer>& t);

    float _timer = 0.0f;
    float _kmMuseum = 60.0f;
    float _ostrelMuseum = 1200.0f;
    float _timeOutDuration = 0.0f;
};

class KM_MuseumUI : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<KM_MuseumUI>& t);

    eng::Ref<eng::GameObject> settingsButton;
    eng::Ref<eng::GameObject> expansionButton;
    eng::Ref<eng::GameObject> pauseMenuCameraButton;
    eng::Ref<eng::GameObject> levelCompleteCameraButton;
};
