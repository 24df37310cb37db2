/*
 * Runs the bell's timed scene. Trigger starts one routine at a time, with animActive as the lock,
 * and the routine opens the door, checks the berry trigger's berryCaught and plays one of two
 * figures before closing the door. Only the shrug ending releases the lock.
 */
#include "game/timeperiod/BellRinger.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/timeperiod/BerryPositionTrigger.h"
#include "game/timeperiod/ClipPlay.h"
#include "game/timeperiod/Doorway.h"

void BellRinger::Reflect(eng::TypeBuilder<BellRinger>& t) {
    t.Base<InteractiveItem>()
        .Field("berryDoorway", &BellRinger::berryDoorway)
        .Field("animActive", &BellRinger::animActive)
        .Field("manPickupBerry", &BellRinger::manPickupBerry)
        .Field("manShrug", &BellRinger::manShrug)
        .Field("fruit", &BellRinger::fruit)
        .Field("trigger", &BellRinger::trigger)
        .Field("stageComplete", &BellRinger::stageComplete);
}

void BellRinger::Start() {
    // A found object replaces the reference from level data, even with null if it lacks the
    // component; when none is found, that reference stays.
    if (eng::GameObject* go = eng::GameObject::Find("BerryTreeTrigger")) trigger = go->GetComponent<BerryPositionTrigger>();
}

void BellRinger::OpenDoor() { timeperiod::OpenDoorway(berryDoorway.get()); }
void BellRinger::CloseDoor() { timeperiod::CloseDoorway(berryDoorway.get()); }

void BellRinger::Trigger() {
    InteractiveItem::Trigger();
    // The base class handles every ring, including those ignored here while the scene runs or
    // after it is complete.
    if (animActive) return;
    animActive = true;
    if (auto* bell = gameObject()->GetComponentInChildren<eng::Animation>()) bell->Play();
    StartRoutine(StartAnimationSequence());
}

eng::Routine BellRinger::StartAnimationSequence() {
    co_yield eng::Seconds{2.0f};
    OpenDoor();
    co_yield eng::Seconds{2.0f};
    // The berry is checked four seconds after the ring, so one caught while the door is opening
    // still counts.
    if (trigger && trigger->berryCaught) {
        if (fruit) fruit->SetActive(false);
        co_yield timeperiod::PlayFigure(manPickupBerry.get());
        // animActive stays true on this path, which is what keeps later rings from starting the
        // scene again.
        stageComplete = true;
        CloseDoor();
    } else {
        co_yield timeperiod::PlayFigure(manShrug.get());
        animActive = false;
        CloseDoor();
    }
}

ENG_REGISTER_TYPE(BellRinger);
