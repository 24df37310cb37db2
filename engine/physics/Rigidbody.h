#pragma once
// A small rigid body for the few props that fall: gravity and forces change
// its velocity at the fixed step and move its object; it does not rotate.
// When it comes down on a solid (non-trigger) collider below it, it is placed
// on it, its velocity becomes exactly zero and it sleeps until woken (WakeUp,
// AddForce, SetVelocity) or until what held it up is gone. Colliders on the
// object or its children belong to it.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

template <class T> class TypeBuilder;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    bool useGravity = true;
    // Moved by code only: the step leaves it alone.
    bool isKinematic = false;

    Vector3 velocity() const { return _velocity; }
    void SetVelocity(Vector3 v);
    // Applied at the next step: Force and Acceleration over the step, Impulse
    // and VelocityChange at once. Divides by mass for Force and Impulse.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return _sleeping; }
    void Sleep();
    void WakeUp() { _sleeping = false; }

    Vector3 position() const;
    void MovePosition(Vector3 p);

    // One step of the body (Physics::Simulate calls it).
    void Step(float dt);

    // How far the body may fall before a solid collider stops it, looking at
    // most maxFall down; false when nothing is there. Negative when it sinks
    // into one by a little.
    bool GroundDistance(float maxFall, float& distance) const;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    Vector3 _velocity{0.0f};
    Vector3 _force{0.0f};
    Vector3 _acceleration{0.0f};
    Vector3 _velocityChange{0.0f};
    bool _sleeping = false;
};

} // namespace eng
