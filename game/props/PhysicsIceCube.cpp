/*
 * Watches a cube's height and, when it drops below the threshold, puts it back at a random
 * whole-unit step from the respawn point.
 */
#include "game/props/PhysicsIceCube.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"

void PhysicsIceCube::Reflect(eng::TypeBuilder<PhysicsIceCube>& t) {
    t.Base<eng::Behaviour>()
        .Field("lowerTheshold", &PhysicsIceCube::lowerTheshold)
        .Field("respawnPosition", &PhysicsIceCube::respawnPosition);
}

void PhysicsIceCube::Start() {
    respawnPosition = eng::Vector3(-1.0f, 9.5f, -0.5f);
    _rigidbody = GetComponent<eng::Rigidbody>();
}

void PhysicsIceCube::Update() {
    if (transform()->position().y >= lowerTheshold) return;
    // Two steps either way but one: x and z each in -2..1 around the point.
    const int i = eng::Random::Range(-2, 2), j = eng::Random::Range(-2, 2);
    // With the point set in Start, x falls between -3 and 0 and z between -2.5 and 0.5, at height
    // 9.5.
    transform()->SetPosition(respawnPosition + eng::Vector3(static_cast<float>(i), 0.0f, static_cast<float>(j)));
    // Without this the cube would keep its falling speed after the move.
    if (eng::Rigidbody* body = _rigidbody.get()) body->SetVelocity(eng::Vector3(0.0f));
}

ENG_REGISTER_TYPE(PhysicsIceCube);
