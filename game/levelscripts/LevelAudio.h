#pragma once
// The calls the level audio scripts make into the sound middleware; each is
// skipped when no middleware is present.
#include <string>

namespace eng { class GameObject; }

namespace levelaudio {

void Post(const std::string& event, const eng::GameObject* on);
void StopAll(const std::string& event, const eng::GameObject* on);
// The named parameter of that event on the object.
void Set(const std::string& event, const char* parameter, float value, const eng::GameObject* on);
// The angle from `to` to `from` wrapped into (-180, 180].
float SignedAngleTo(float from, float to);

} // namespace levelaudio
