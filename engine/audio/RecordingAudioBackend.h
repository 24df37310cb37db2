#pragma once
// The default audio back end: plays nothing and keeps the latest calls in
// order, so tests (and headless runs) can see what the game asked for without
// a long run's calls piling up.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioCall {
    enum class Kind { Post, SetParameter };
    Kind kind = Kind::Post;
    std::string name;
    AudioAction action = AudioAction::Play; // Post only
    float value = 0;                        // SetParameter, and a SetVolume post
    int objectId = 0;                       // instance id of the object, 0 for none
    int frame = 0;                          // Time::frameCount() when the call was made
    std::string switchValue;                // a SetSwitch post only

    bool operator==(const AudioCall&) const = default;
};

class RecordingAudioBackend : public AudioBackend {
public:
    // The window kept: the oldest call goes when a newer one would exceed it.
    // Far more than any test asks for between two clears.
    static constexpr std::size_t kKeptCalls = 10000;

    void Post(const std::string& name, AudioAction action, const GameObject* obj) override;
    void SetParameter(const std::string& name, float value, const GameObject* obj) override;
    void PostWithValue(const std::string& name, AudioAction action, float value, const std::string& switchValue,
                       const GameObject* obj) override;

    // The latest calls, oldest first.
    const std::deque<AudioCall>& calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    void Keep(AudioCall call);

    std::deque<AudioCall> _calls;
};

} // namespace eng
