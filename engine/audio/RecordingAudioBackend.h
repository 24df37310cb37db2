#pragma once
// The default audio back end: plays nothing and keeps every call in order, so
// tests (and headless runs) can see what the game asked for.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioCall {
    enum class Kind { Post, SetParameter };
    Kind kind = Kind::Post;
    std::string name;
    AudioAction action = AudioAction::Play; // Post only
    float value = 0;                        // SetParameter only
    int objectId = 0;                       // instance id of the object, 0 for none
    int frame = 0;                          // Time::frameCount() when the call was made

    bool operator==(const AudioCall&) const = default;
};

class RecordingAudioBackend : public AudioBackend {
public:
    void Post(const std::string& name, AudioAction action, const GameObject* obj) override;
    void SetParameter(const std::string& name, float value, const GameObject* obj) override;

    const std::vector<AudioCall>& calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    std::vector<AudioCall> _calls;
};

} // namespace eng
