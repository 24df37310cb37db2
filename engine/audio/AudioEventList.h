#pragma once
// The event names declared to the audio middleware while the game runs (on
// top of those its project knows), and the listener components registered
// for each event. Process-wide; back to empty with the runtime's reset.
//
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioEventListener;

class AudioEventList {
public:
    // Adds the name unless it is listed already.
    static void Add(const std::string& eventName);
    static bool Contains(std::string_view eventName);
    // In the order added.
    static const std::vector<std::string>& Names();

    // Registers the listener for the event its eventName holds now; a second
    // registration of one listener for one event is ignored.
    static void AddListener(AudioEventListener* listener);
    // The live listeners of the event, in the order registered.
    static std::vector<AudioEventListener*> ListenersOf(std::string_view eventName);

    static void Reset();
};

} // namespace eng
