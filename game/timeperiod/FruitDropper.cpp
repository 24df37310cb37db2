/*
 * Moves a fruit between two states, waiting with gravity off and falling with gravity on. Trigger
 * starts the fall, contact with the sea plane makes the splash and schedules ResetPosition, and
 * that restores the waiting state.
 */
#include "game/timeperiod/FruitDropper.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/DelayedCalls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/timeperiod/SeaTap.h"

void FruitDropper::Reflect(eng::TypeBuilder<FruitDropper>& t) {
    t.Base<InteractiveItem>()
        .Field("startPosition", &FruitDropper::startPosition)
        .Field("seaPlane", &FruitDropper::seaPlane)
        .Field("sphere", &FruitDropper::sphere)
        .Target("ResetPosition", &FruitDropper::ResetPosition);
}

void FruitDropper::Awake() {
    seaPlane = eng::GameObject::Find("SeaPlane");
    sphere = gameObject()->GetComponent<eng::SphereCollider>();
    if (!gameObject()->GetComponent<eng::Rigidbody>())
        D::Error("FruitDropper on \"" + gameObject()->name() + "\" needs a rigid body; it will not fall");
    // The start position has to be stored before the reset, which moves the fruit to it.
    startPosition = transform()->position();
    ResetPosition();
}

void FruitDropper::ResetPosition() {
    if (sphere) sphere->radius = kWaitingRadius;
    if (auto* body = gameObject()->GetComponent<eng::Rigidbody>()) {
        body->useGravity = false;
        // Turning gravity off does not remove the speed gained in the fall, so without this the
        // fruit would drift off its branch.
        body->SetVelocity({0.0f, 0.0f, 0.0f});
    }
    transform()->SetPosition(startPosition);
}

void FruitDropper::Trigger() {
    InteractiveItem::Trigger();
    if (auto* body = gameObject()->GetComponent<eng::Rigidbody>()) body->useGravity = true;
    if (sphere) sphere->radius = kFallingRadius;
}

void FruitDropper::OnTriggerEnter(eng::Collider& other) {
    // Contacts with other colliders are ignored, and so are all contacts when no sea plane was
    // found.
    if (!seaPlane || other.gameObject() != seaPlane.get()) return;
    const eng::Vector3 p = transform()->position();
    if (auto* sea = seaPlane->GetComponent<SeaTap>()) sea->Splash({p.x, 1.0f, p.z});
    Respawn();
}

// The string has to match the target name registered in Reflect.
void FruitDropper::Respawn() { eng::DelayedCalls::Invoke(*this, "ResetPosition", kRespawnSeconds); }

ENG_REGISTER_TYPE(FruitDropper);
