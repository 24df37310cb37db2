#pragma once
// A figure's door (its default clip opens it; played back from its end,
// faster, it closes) and the figure that comes out of it.
#include "engine/routine/Routine.h"

namespace eng { class Animation; class GameObject; }

namespace timeperiod {

void OpenDoorway(eng::Animation* doorway);
void CloseDoorway(eng::Animation* doorway);
// Shows a figure, plays its clip and hides it once the clip ends.
eng::Routine PlayFigure(eng::GameObject* figure);

} // namespace timeperiod
