#pragma once
// The bell: ringing it calls a figure out of its door. With the berry caught
// the figure takes it and the bell falls silent for good; without it the
// figure shrugs and the bell can be rung again.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/timeperiod/InteractiveItem.h"

namespace eng { class Animation; class GameObject; template <class T> class TypeBuilder; }
class BerryPositionTrigger;

class BellRinger : public InteractiveItem {
public:
    static void Reflect(eng::TypeBuilder<BellRinger>& t);

    eng::Ref<eng::Animation> berryDoorway;
    bool animActive = false;
    eng::Ref<eng::GameObject> manPickupBerry;
    eng::Ref<eng::GameObject> manShrug;
    eng::Ref<eng::GameObject> fruit;
    eng::Ref<BerryPositionTrigger> trigger;
    bool stageComplete = false;

    void Trigger() override;
    void OpenDoor();
    void CloseDoor();
    eng::Routine StartAnimationSequence();

    void Start() override;
};
