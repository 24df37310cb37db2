/*
 * Turns each back end call into one AudioCall stamped with the current frame count and hands it to
 * a bounded queue. The object is stored as its instance id and not as a pointer, so a record stays
 * readable after the object is destroyed.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

void RecordingAudioBackend::Keep(AudioCall call) {
    // Dropping the front before the append keeps the size within the limit: with 10000 calls held,
    // the next one pushes out the oldest.
    if (_calls.size() >= kKeptCalls) _calls.pop_front();
    _calls.push_back(std::move(call));
}

void RecordingAudioBackend::Post(const std::string& name, AudioAction action, const GameObject* obj) {
    Keep({AudioCall::Kind::Post, name, action, 0.0f, obj ? obj->GetInstanceID() : 0, Time::frameCount(), {}});
}

void RecordingAudioBackend::SetParameter(const std::string& name, float value, const GameObject* obj) {
    Keep({AudioCall::Kind::SetParameter, name, AudioAction::Play, value, obj ? obj->GetInstanceID() : 0,
          Time::frameCount(), {}});
}

void RecordingAudioBackend::PostWithValue(const std::string& name, AudioAction action, float value,
                                          const std::string& switchValue, const GameObject* obj) {
    Keep({AudioCall::Kind::Post, name, action, value, obj ? obj->GetInstanceID() : 0, Time::frameCount(), switchValue});
}

} // namespace eng
