/*
 * Keeps two lists in one process-wide state: declared event names, and pairs of a name with a Ref
 * to its listener. Lookups are linear scans, which preserves the order of adding. A destroyed
 * listener's Ref tests false, so queries skip it and the next AddListener removes it.
 */
#include "engine/audio/AudioEventList.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioEventListener.h"
#include "engine/core/Reset.h"

namespace eng {

namespace {

struct ListState {
    std::vector<std::string> names;
    std::vector<std::pair<std::string, Ref<AudioEventListener>>> listeners;
};

// Built on first use, so it is ready even for calls made during static initialisation.
ListState& State() {
    static ListState s;
    return s;
}

const ResetRegistration s_reset(100, [] { AudioEventList::Reset(); });

} // namespace

void AudioEventList::Add(const std::string& eventName) {
    auto& names = State().names;
    if (std::find(names.begin(), names.end(), eventName) == names.end()) names.push_back(eventName);
}

bool AudioEventList::Contains(std::string_view eventName) {
    const auto& names = State().names;
    return std::find(names.begin(), names.end(), eventName) != names.end();
}

// This is the live list: a later Add or Reset changes what the caller holds.
const std::vector<std::string>& AudioEventList::Names() { return State().names; }

void AudioEventList::AddListener(AudioEventListener* listener) {
    if (!listener) return;
    auto& listeners = State().listeners;
    // Listeners destroyed since are dropped here, so the list does not grow across scenes.
    std::erase_if(listeners, [](const auto& entry) { return !entry.second; });
    for (const auto& [name, l] : listeners)
        if (name == listener->eventName && l.get() == listener) return;
    // The name is copied, so renaming the listener afterwards leaves this entry as it was;
    // registering again then adds a second one.
    listeners.emplace_back(listener->eventName, listener);
}

std::vector<AudioEventListener*> AudioEventList::ListenersOf(std::string_view eventName) {
    std::vector<AudioEventListener*> out;
    for (const auto& [name, l] : State().listeners)
        if (name == eventName && l) out.push_back(l.get());
    return out;
}

void AudioEventList::Reset() { State() = ListState{}; }

} // namespace eng
