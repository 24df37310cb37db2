#pragma once
// Stops that send nothing when nothing plays: the output back end hears a
// stop only for an event that is playing, and nothing at all while the game
// has no audio manager.
#include <string>

namespace eng { class GameObject; }

namespace AudioStops {
// Every instance of the event, wherever it plays.
void StopAll(const std::string& name);
// The event on the object.
void Stop(const std::string& name, const eng::GameObject* obj);
} // namespace AudioStops
