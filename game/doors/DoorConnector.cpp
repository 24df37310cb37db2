/*
 * Joins the two doors set in level data when the MakeConnection action target runs, and unlocks
 * both afterwards if the flag asks for it.
 */
#include "game/doors/DoorConnector.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/doors/DoorComponent.h"

void DoorConnector::Reflect(eng::TypeBuilder<DoorConnector>& t) {
    t.Base<eng::Behaviour>()
        .Field("doorA", &DoorConnector::doorA)
        .Field("doorB", &DoorConnector::doorB)
        .Field("unlockDoorsAfterConnection", &DoorConnector::unlockDoorsAfterConnection)
        .Target("MakeConnection", &DoorConnector::MakeConnection);
}

void DoorConnector::MakeConnection() {
    DoorComponent* a = doorA.get();
    DoorComponent* b = doorB.get();
    // Both doors are checked before either is touched, so one missing reference leaves the other
    // neither connected nor unlocked.
    if (!a || !b) {
        D::Error("DoorConnector on", gameObject()->name(), "needs doorA and doorB", gameObject());
        return;
    }
    a->ConnectTo(b);
    if (unlockDoorsAfterConnection) {
        a->UnlockDoor();
        b->UnlockDoor();
    }
}

ENG_REGISTER_TYPE(DoorConnector);
