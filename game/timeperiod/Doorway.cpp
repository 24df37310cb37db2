/*
 * Plays a door's default clip forwards or backwards, and runs a figure's appearance as a routine
 * that ends once the figure is hidden again.
 */
#include "game/timeperiod/Doorway.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "game/timeperiod/ClipPlay.h"

namespace timeperiod {

void OpenDoorway(eng::Animation* doorway) { PlayClip(doorway, DefaultClip(doorway), 1.0f); }
// At -2.5 a clip 2.5 s long closes in 1 s.
void CloseDoorway(eng::Animation* doorway) { PlayClip(doorway, DefaultClip(doorway), -2.5f, true); }

eng::Routine PlayFigure(eng::GameObject* figure) {
    if (!figure) co_return;
    figure->SetActive(true);
    eng::Animation* anim = figure->GetComponentInChildren<eng::Animation>();
    if (anim) anim->Play();
    while (anim && anim->isPlaying()) co_yield eng::NextFrame{};
    // Without an animation the loop is skipped, so the figure is hidden in the same step that
    // showed it.
    figure->SetActive(false);
}

} // namespace timeperiod
