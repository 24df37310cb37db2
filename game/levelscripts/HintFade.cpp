/*
 * Shared helpers that start hint fades, judge whether a walker is idle and pick the walk hint's
 * text.
 */
#include "game/levelscripts/HintFade.h"

#include "game/character/BaseLocomotion.h"
#include "game/movers/AutoInterp.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/UIText.h"

namespace hints {

bool Hidden(const AutoInterp& hint) { return hint.interpAmount <= 0.0f; }

bool Shown(const AutoInterp& hint) { return hint.interpAmount >= 1.0f; }

// Does nothing part way, at 0.4 for example, so callers repeat the request each frame until it
// takes. The snapping test covers a fade that has begun but still reads 0.
void FadeIn(AutoInterp* hint) {
    if (hint && Hidden(*hint) && !hint->snapping) hint->Interp();
}

void FadeOut(AutoInterp* hint) {
    if (hint && Shown(*hint) && !hint->reverting) hint->ReverseInterp();
}

bool Standing(const BaseLocomotion* walker) {
    if (!walker) return true;
    const auto state = walker->locoState();
    return state == BaseLocomotion::LocomotionState::LocoIdle || state == BaseLocomotion::LocomotionState::LocoStairsIdle;
}

void SetWalkHintText(UIText* text, const std::string& touchKey, const std::string& landscapeKey) {
    if (text) text->SetText(OrientationOverrideManager::IsLandscape() ? landscapeKey : touchKey);
}

} // namespace hints
