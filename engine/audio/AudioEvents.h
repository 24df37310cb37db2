#pragma once
// Named audio events, the way the game talks to its sound middleware: post an
// event with an action on an object (or on none: the global emitter), set
// named parameters, ask whether an event is still playing.
//
// The runtime keeps the active set itself, whatever the back end:
// - Play starts one instance of the event on the object; it stays active until
//   stopped, or, when the audio bank gives the event a duration, until that
//   much unscaled time has passed (checked once a frame). An event without a
//   duration is kept at most kUntimedLimitSeconds, so that one-shots posted
//   on every tap do not pile up for ever.
// - Stop ends the event's instances on that object (no object: the global ones).
// - StopAll with a name ends that event on the object, or with no object
//   everywhere; StopAll with an empty name ends every event on the object, or
//   with no object every event everywhere.
// - An object that is destroyed stops its events and forgets its parameters.
//
// The audio bank is the optional JSON resource "AudioBank":
//   {"events": {"Play_Door": 1.5, "Amb_Wind": 0}}
// A positive number is the event's length in seconds; 0 or no entry means it
// plays until stopped (or the limit above). It is read on the first post.
//
// Main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

class GameObject;

class AudioEvents {
public:
    // How long an event without a duration counts as playing when nobody
    // stops it: longer than any sound of the game plays unattended, short
    // enough that a long session keeps a few hundred instances at most.
    static constexpr double kUntimedLimitSeconds = 600.0;

    static void Post(const std::string& name, AudioAction action = AudioAction::Play, const GameObject* obj = nullptr);
    // The event's volume (0 .. 1) / switch value on the object (none: globally).
    static void PostVolume(const std::string& name, float volume, const GameObject* obj = nullptr);
    static void PostSwitch(const std::string& name, const std::string& switchValue, const GameObject* obj = nullptr);
    // A value on the object, or the global value when there is no object.
    static void SetParameter(const std::string& name, float value, const GameObject* obj = nullptr);

    // Whether the event has a playing instance on this object (no object: on the global emitter).
    static bool IsActive(const std::string& name, const GameObject* obj = nullptr);
    // Whether the event plays on any object or on the global emitter.
    static bool IsActiveAnywhere(const std::string& name);
    // The object's own value, else the global one, else none.
    static std::optional<float> GetParameter(const std::string& name, const GameObject* obj = nullptr);

    // Whether the game has an audio manager at all (true unless told otherwise).
    // Only a question for callers: posts are taken either way.
    static bool HasAudioManager();
    static void SetAudioManagerPresent(bool present);

    // Replaces the event durations with the bank's (format above); false for a
    // malformed bank, which leaves the old durations.
    static bool LoadBank(const Json& bank);
    // The duration of an event in seconds, 0 when it plays until stopped.
    static float EventDuration(const std::string& name);

    // Replaces the back end; null restores a fresh recording one.
    static void SetBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The latest calls heard by the default recording back end, in order
    // (at most RecordingAudioBackend::kKeptCalls; empty when another back end
    // is in use).
    static const std::deque<AudioCall>& Recorded();
    static void ClearRecord();

    // Ends instances whose time is up and those of destroyed objects. Runs once
    // a frame from a frame hook added on the first post.
    static void Tick();
    // Instances kept now, live or waiting for the next check.
    static std::size_t instanceCount();

    // No events, parameters, bank or hook; a fresh recording back end.
    static void Reset();
};

} // namespace eng
