#pragma once
// Where audio events go once the runtime has taken note of them. The runtime
// keeps the active set and the parameter values itself; a back end only hears
// the calls (and may play them).
#include <string>

namespace eng {

class GameObject;

enum class AudioAction { Play, Stop, StopAll };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // obj is null for a call on no object (the global emitter).
    virtual void Post(const std::string& name, AudioAction action, const GameObject* obj) = 0;
    virtual void SetParameter(const std::string& name, float value, const GameObject* obj) = 0;
    // The object with this instance id is gone; whatever it was playing has stopped.
    virtual void ObjectGone(int /*instanceId*/) {}
};

} // namespace eng
