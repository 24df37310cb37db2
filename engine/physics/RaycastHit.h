#pragma once
// What a ray cast found: the collider, how far along the ray, where and the
// surface normal there.
#include "engine/math/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};

    // The collider's transform and object (null without a collider).
    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

} // namespace eng
