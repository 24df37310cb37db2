#pragma once
// What the level hints share: a hint is an AutoInterp opacity that fades in
// only from fully hidden and out only from fully shown, so a fade is never
// restarted half way; the walk hint's text names taps or clicks by the
// screen's orientation; standing is the idle states of a walker.
#include <string>

class AutoInterp;
class BaseLocomotion;
class UIText;

namespace hints {

bool Hidden(const AutoInterp& hint);
bool Shown(const AutoInterp& hint);
// Starts the fade in when the hint is hidden and not already fading in.
void FadeIn(AutoInterp* hint);
// Starts the fade out when the hint is shown and not already fading out.
void FadeOut(AutoInterp* hint);
// LocoIdle or LocoStairsIdle; a missing walker counts as standing.
bool Standing(const BaseLocomotion* walker);
// The landscape key in landscape, else the touch key.
void SetWalkHintText(UIText* text, const std::string& touchKey, const std::string& landscapeKey);

} // namespace hints
