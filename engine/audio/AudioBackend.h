#pragma once
// Where audio events go once the runtime has taken note of them. The runtime
// keeps the active set and the parameter values itself; a back end only hears
// the calls (and may play them).
#include <string>

namespace eng {

class GameObject;

// SetVolume carries a value (0 silent .. 1 full) and SetSwitch a switch value;
// they change how an event sounds and start or stop nothing.
enum class AudioAction { Play, Stop, StopAll, SetVolume, SetSwitch };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // obj is null for a call on no object (the global emitter).
    virtual void Post(const std::string& name, AudioAction action, const GameObject* obj) = 0;
    virtual void SetParameter(const std::string& name, float value, const GameObject* obj) = 0;
    // A post that carries a value (SetVolume) or a switch value (SetSwitch);
    // a back end that has no use for them hears a plain post.
    virtual void PostWithValue(const std::string& name, AudioAction action, float value,
                               const std::string& switchValue, const GameObject* obj) {
        (void)value, (void)switchValue;
        Post(name, action, obj);
    }
    // The object with this instance id is gone; whatever it was playing has stopped.
    virtual void ObjectGone(int /*instanceId*/) {}
};

} // namespace eng
