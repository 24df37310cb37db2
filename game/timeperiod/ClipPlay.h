#pragma once
// Playing one clip of a clip player from its start or its end at a speed, and
// asking whether it still plays; a missing player or clip reads as not playing.
#include <string>
#include <string_view>

namespace eng { class Animation; }

namespace timeperiod {

void PlayClip(eng::Animation* anim, std::string_view clip, float speed, bool fromEnd = false);
void SetClipSpeed(eng::Animation* anim, std::string_view clip, float speed);
bool ClipPlaying(const eng::Animation* anim, std::string_view clip);
// The name of the player's default clip's state; empty without one.
std::string DefaultClip(const eng::Animation* anim);

} // namespace timeperiod
