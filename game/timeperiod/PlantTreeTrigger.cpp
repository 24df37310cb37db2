/*
 * Waits for the bell stage to be complete and the roller to lie still on the spot, then runs one
 * timed sequence of door and figure. Update does the polling and the routine does the rest. The
 * finished sequence is reported through stageComplete, which TimeControl reads before it grows the
 * tree.
 */
#include "game/timeperiod/PlantTreeTrigger.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Dragger.h"
#include "game/timeperiod/BellRinger.h"
#include "game/timeperiod/Doorway.h"

void PlantTreeTrigger::Reflect(eng::TypeBuilder<PlantTreeTrigger>& t) {
    t.Base<eng::Behaviour>()
        .Field("roller", &PlantTreeTrigger::roller)
        .Field("ringer", &PlantTreeTrigger::ringer)
        .Field("treeDoorway", &PlantTreeTrigger::treeDoorway)
        .Field("animActive", &PlantTreeTrigger::animActive)
        .Field("stageComplete", &PlantTreeTrigger::stageComplete)
        .Field("manPlantBerry", &PlantTreeTrigger::manPlantBerry);
}

void PlantTreeTrigger::Start() {
    if (eng::GameObject* go = eng::GameObject::Find("BellContainer")) ringer = go->GetComponent<BellRinger>();
}

void PlantTreeTrigger::OpenDoor() { timeperiod::OpenDoorway(treeDoorway.get()); }
void PlantTreeTrigger::CloseDoor() { timeperiod::CloseDoorway(treeDoorway.get()); }

void PlantTreeTrigger::Update() {
    if (animActive || !ringer || !ringer->stageComplete || !roller) return;
    if (roller->dragging() || roller->snapping()) return;
    const eng::Collider* spot = gameObject()->GetComponent<eng::Collider>();
    // The test uses the collider's bounds, not its exact shape, and only the roller's centre has
    // to be inside.
    if (!spot || !spot->bounds().Contains(roller->transform()->position())) return;
    // Set before the routine starts and not cleared afterwards, so later frames cannot start a
    // second sequence.
    animActive = true;
    StartRoutine(StartAnimationSequence());
}

eng::Routine PlantTreeTrigger::StartAnimationSequence() {
    co_yield eng::Seconds{1.0f};
    if (roller) roller->SetEnabled(false);
    OpenDoor();
    co_yield eng::Seconds{2.0f};
    // Waits until the figure is hidden again, so the door does not close on it.
    co_yield timeperiod::PlayFigure(manPlantBerry.get());
    CloseDoor();
    if (roller) roller->SetEnabled(true);
    stageComplete = true;
}

ENG_REGISTER_TYPE(PlantTreeTrigger);
