#pragma once
// Scene queries against the colliders (ray casts, sphere overlaps), trigger
// contacts and the few falling rigid bodies, stepped at the fixed step.
//
// Ray cast results are sorted by distance; equal distances keep the
// colliders' creation order (lower instance id first). A buffer that is too
// small keeps the nearest hits. Disabled colliders and colliders on inactive
// objects are never hit. A ray that starts inside a collider hits it at
// distance 0, at the ray's origin, with the normal opposite the ray.
//
// Trigger contacts: every fixed step, each pair of taking-part colliders of
// which at least one is a trigger and that overlap (touching counts) is a
// contact. No rigid body is needed; two colliders on the same object or on
// the same rigid body never pair. A new contact sends OnTriggerEnter, a kept
// one OnTriggerStay, a lost one OnTriggerExit, to every ITriggerReceiver
// component on each collider's object (and on its rigid body's object when
// that is another one), disabled behaviours included. A step sends its exits
// first, then enters, then stays, each in pair order. When a collider is
// disabled, deactivated or destroyed its contacts exit at once.
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Project.h"

namespace eng {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers() says (true unless changed)
    Ignore,
    Collide,
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // What QueryTriggerInteraction::UseGlobal means; default true.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The nearest hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hits, at most results.size() of them, nearest first; gives
    // the count. Allocates nothing.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                               int layerMask = LayerMask::Everything(),
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int size, float maxDistance = kInfinity,
                               int layerMask = LayerMask::Everything(),
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return RaycastNonAlloc(ray, std::span<RaycastHit>(results, size > 0 ? static_cast<std::size_t>(size) : 0),
                               maxDistance, layerMask, triggers);
    }

    // Colliders that overlap the sphere (touching counts), in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = LayerMask::Everything(),
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // One physics step: rigid bodies move, then trigger contacts are updated
    // and reported. The world's fixed step runs it once colliders or bodies exist.
    static void Simulate(float step);
    // Adds the fixed-step hook (once; undone by Reset). Colliders and bodies call it.
    static void Install();
    static bool installed();

    // Every collider that exists, in creation order (taking part or not).
    static const std::vector<Collider*>& allColliders();
    // The current trigger contacts of a collider.
    static std::vector<Collider*> ContactsOf(const Collider& collider);

    static void Reset();

private:
    friend class Collider;
    friend class Rigidbody;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
    static void OnColliderStopped(Collider* c);
    static void Register(Rigidbody* b);
    static void Unregister(Rigidbody* b);
};

} // namespace eng
