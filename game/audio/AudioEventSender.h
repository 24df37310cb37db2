#pragma once
// Small audio posts that level data and clip events call by name:
//   AudioEventSender: PlayAudioEvent(name) plays an event on no object;
//     EndLoop does nothing.
//   AudioSwitcher: SwitchEvent sets the event's switch on its owner (the
//     scene root when unset at start).
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}

class AudioEventSender : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AudioEventSender>& t);

    void PlayAudioEvent(const std::string& eventName);
    void EndLoop() {}
};

class AudioSwitcher : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AudioSwitcher>& t);

    std::string audioEvent;
    std::string switchTo; // the switch value
    eng::Ref<eng::GameObject> audioOwner;

    // ---- action target ----
    void SwitchEvent();

    void Start() override;
};
