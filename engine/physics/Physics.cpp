/*
 * Keeps the lists of registered colliders and rigid bodies, answers ray and sphere queries by
 * walking the collider list, and runs the fixed step. A query filters colliders by participation,
 * trigger flag and layer before it tests their shapes. A step moves the bodies first, then
 * rebuilds the sorted list of trigger contacts, compares it with the last one and sends exits,
 * enters and stays. All of this shares one state object, whose collider list must stay in creation
 * order because contact pairs and overlap results depend on it. Registering a collider or body
 * installs the fixed-step hook if it is missing, and Reset removes it.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerReceiver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// The ids are stored beside the refs so that sorting and matching still work when a ref has become
// empty.
struct Contact {
    Ref<Collider> a, b;  // a created before b
    int idA = 0, idB = 0;
    bool operator<(const Contact& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool Same(const Contact& o) const { return idA == o.idA && idB == o.idB; }
};

struct State {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    int hookId = 0;
    std::vector<Collider*> colliders;   // creation order, so instance-id order
    std::vector<Rigidbody*> bodies;     // creation order
    std::vector<Contact> contacts;      // sorted
};

State& S() {
    // Allocated once and not deleted, so colliders and bodies destroyed during static destruction
    // can still unregister.
    static State* s = new State();
    return *s;
}

const ResetRegistration s_reset(100, [] { Physics::Reset(); });

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

bool Eligible(const Collider* c, int layerMask, bool triggers) {
    return c->participates() && (triggers || !c->isTrigger) && LayerMask::Contains(layerMask, c->gameObject()->layer());
}

// Nearest first; equal distances in creation order.
bool Before(const RaycastHit& x, const RaycastHit& y) {
    // The id tie-break gives hits at equal distance a fixed order, which std::sort alone would
    // not.
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
}

// Calls fn for each collider the ray hits, with the hit.
template <class F>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q, F&& fn) {
    // Written as a negated test so that NaN is refused along with negative distances; infinity
    // passes.
    if (!(maxDistance >= 0.0f)) return;
    const bool triggers = HitsTriggers(q);
    for (Collider* c : S().colliders) {
        if (!Eligible(c, layerMask, triggers)) continue;
        RaycastHit hit;
        // fn runs inside the walk over the live collider list, so it must not create or destroy
        // colliders.
        if (c->Raycast(ray, hit, maxDistance)) fn(hit);
    }
}

// An exception from a receiver is logged and stops here, so the remaining receivers and contacts
// of the step still get their calls.
void Invoke(Component* receiver, void (ITriggerReceiver::*fn)(Collider&), Collider& other, const char* what) {
    auto* r = dynamic_cast<ITriggerReceiver*>(receiver);
    if (!r) return;
    try {
        (r->*fn)(other);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + receiver->TypeName() + " on '" +
                       receiver->objectName() + "': " + e.what(),
                   receiver);
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of " + receiver->TypeName() + " on '" +
                       receiver->objectName() + "': unknown exception",
                   receiver);
    }
}

// The receivers of one side of a contact: the collider's object, then its rigid body's object.
std::vector<Ref<Component>> ReceiversOf(Collider& c) {
    // Collected as refs before any call is made, because a receiver may add or destroy components
    // while Send walks the result.
    std::vector<Ref<Component>> out;
    auto collect = [&](GameObject* go) {
        for (auto& comp : go->components())
            if (!comp->IsDestroyed() && dynamic_cast<ITriggerReceiver*>(comp.get())) out.emplace_back(comp.get());
    };
    collect(c.gameObject());
    // A body on the collider's own object is skipped, or its receivers would be called twice.
    if (Rigidbody* body = c.attachedRigidbody(); body && body->gameObject() != c.gameObject()) collect(body->gameObject());
    return out;
}

enum class Event { Enter, Stay, Exit };

void Send(Event e, const Ref<Collider>& a, const Ref<Collider>& b) {
    static constexpr void (ITriggerReceiver::*fns[])(Collider&) = {
        &ITriggerReceiver::OnTriggerEnter, &ITriggerReceiver::OnTriggerStay, &ITriggerReceiver::OnTriggerExit};
    static constexpr const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    // The enum value indexes both tables, so Event, fns and names must keep the same order.
    const auto fn = fns[static_cast<int>(e)];
    const char* name = names[static_cast<int>(e)];
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& self = side == 0 ? a : b;
        const Ref<Collider>& other = side == 0 ? b : a;
        if (!self || !other) return;
        for (auto& r : ReceiversOf(*self)) {
            // Checked again before each call, since the previous receiver may have destroyed this
            // one or the other collider.
            if (!r || !other) continue;
            Invoke(r.get(), fn, *other, name);
        }
    }
}

bool InContacts(const Contact& c) {
    const auto& v = S().contacts;
    // Binary search by id pair; it relies on contacts being sorted, which the erasing elsewhere
    // preserves.
    auto it = std::lower_bound(v.begin(), v.end(), c);
    return it != v.end() && it->Same(c);
}

void UpdateTriggers() {
    State& s = S();
    struct Entry {
        Collider* c;
        physics::Shape shape;
        Bounds bounds;
        Rigidbody* body;
    };
    std::vector<Entry> live;
    // Shape and body are read once per step here, so the pair loop below does not recompute them
    // for each test.
    for (Collider* c : s.colliders)
        if (c->participates()) live.push_back({c, c->WorldShape(), Bounds(), c->attachedRigidbody()});
    for (Entry& e : live) e.bounds = physics::ShapeBounds(e.shape);

    // Only pairs with a trigger in them count, so each trigger is tested
    // against every other collider (a pair of triggers once, from the older).
    std::vector<Contact> now;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const Entry& x = live[i];
        if (!x.c->isTrigger) continue;
        for (std::size_t j = 0; j < live.size(); ++j) {
            const Entry& y = live[j];
            // With triggers at 1 and 4, the pair is tested at i = 1 and skipped at i = 4. A solid
            // at 1 and a trigger at 4 are still tested at i = 4, because the solid never leads a
            // pair.
            if (j == i || (y.c->isTrigger && j < i)) continue;
            if (x.c->gameObject() == y.c->gameObject()) continue;
            // The null check matters: two colliders without a body would otherwise compare equal
            // and never pair.
            if (x.body && x.body == y.body) continue;
            if (!x.bounds.Intersects(y.bounds) || !physics::Overlap(x.shape, y.shape)) continue;
            const Entry& older = i < j ? x : y;
            const Entry& newer = i < j ? y : x;
            now.push_back({Ref<Collider>(older.c), Ref<Collider>(newer.c), older.c->GetInstanceID(),
                           newer.c->GetInstanceID()});
        }
    }
    // Pairs are found out of order: a trigger at 2 may add (2,5) before a trigger at 4 adds (1,4).
    // The merge below and InContacts both need them sorted.
    std::sort(now.begin(), now.end());

    std::vector<Contact> exits, enters, stays;
    std::size_t i = 0, j = 0;
    const auto& before = s.contacts;
    // Merges two sorted lists. With before = (1,4), (2,5) and now = (2,5), (3,6), the pair (1,4)
    // exits, (2,5) stays and (3,6) enters.
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) exits.push_back(before[i++]);
        else if (i == before.size() || now[j] < before[i]) enters.push_back(now[j++]);
        else {
            stays.push_back(now[j]);
            ++i;
            ++j;
        }
    }
    // Stored before any receiver runs, so a collider stopped by a receiver is removed from the new
    // list. Lost pairs are no longer in it and cannot exit a second time. The merge must be
    // finished by now, as before refers to this same vector.
    s.contacts = std::move(now);

    // Receivers may disable or destroy colliders while these run; such a
    // collider's contacts have already exited, so later calls skip it.
    for (auto& c : exits) Send(Event::Exit, c.a, c.b);
    for (auto& c : enters)
        if (InContacts(c)) Send(Event::Enter, c.a, c.b);
    for (auto& c : stays)
        if (InContacts(c)) Send(Event::Stay, c.a, c.b);
}

} // namespace

// ---- settings ----

Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(Vector3 g) { S().gravity = g; }
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { S().queriesHitTriggers = value; }

// ---- ray casts ----

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    bool found = false;
    ForEachHit(ray, maxDistance, layerMask, q, [&](const RaycastHit& h) {
        // The caller's hit is not compared until it holds a result of this call, and it is left
        // untouched on a miss.
        if (!found || Before(h, hit)) hit = h;
        found = true;
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    ForEachHit(ray, maxDistance, layerMask, q, [&](const RaycastHit& h) { out.push_back(h); });
    std::sort(out.begin(), out.end(), Before);
    return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction q) {
    const std::size_t cap = results.size();
    std::size_t count = 0;
    // Without this, cap - 1 below would wrap around and index outside the span.
    if (cap == 0) return 0;
    // Kept sorted as it fills; once full, a hit nearer than the last pushes the last out.
    ForEachHit(ray, maxDistance, layerMask, q, [&](const RaycastHit& h) {
        if (count == cap && !Before(h, results[cap - 1])) return;
        // Insertion from the back. With room for two and distances 5, 3, 4 arriving, the buffer
        // goes 5, then 3 5, then 4 replaces 5 to give 3 4.
        std::size_t at = count < cap ? count++ : cap - 1;
        while (at > 0 && Before(h, results[at - 1])) {
            results[at] = results[at - 1];
            --at;
        }
        results[at] = h;
    });
    return static_cast<int>(count);
}

// ---- overlaps ----

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // Negative and NaN radii find nothing; zero is allowed and tests a single point.
    if (!(radius >= 0.0f)) return out;
    const bool triggers = HitsTriggers(q);
    const physics::Shape probe = physics::Shape::Sphere(center, radius);
    for (Collider* c : S().colliders)
        if (Eligible(c, layerMask, triggers) && physics::Overlap(c->WorldShape(), probe)) out.push_back(c);
    return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    if (!(radius >= 0.0f)) return false;
    const bool triggers = HitsTriggers(q);
    const physics::Shape probe = physics::Shape::Sphere(center, radius);
    for (Collider* c : S().colliders)
        if (Eligible(c, layerMask, triggers) && physics::Overlap(c->WorldShape(), probe)) return true;
    return false;
}

// ---- stepping ----

void Physics::Simulate(float step) {
    // A step of zero or less moves no body, but trigger contacts are still updated and reported.
    if (step > 0.0f) {
        // A copy held in refs, so the walk survives changes to the body list; a body added
        // meanwhile waits for the next step.
        std::vector<Ref<Rigidbody>> bodies(S().bodies.begin(), S().bodies.end());
        for (auto& b : bodies)
            if (b) b->Step(step);
    }
    // Runs after the bodies have moved, so contacts reflect where they ended up.
    UpdateTriggers();
}

void Physics::Install() {
    State& s = S();
    // Zero means not installed, which makes repeated calls from each registration harmless.
    if (s.hookId != 0) return;
    s.hookId = World::Get().AddHook(FramePhase::FixedStep, [] { Physics::Simulate(Time::fixedDeltaTime()); });
}

bool Physics::installed() { return S().hookId != 0; }

const std::vector<Collider*>& Physics::allColliders() { return S().colliders; }

std::vector<Collider*> Physics::ContactsOf(const Collider& collider) {
    std::vector<Collider*> out;
    for (const Contact& c : S().contacts) {
        if (c.a.get() == &collider && c.b) out.push_back(c.b.get());
        else if (c.b.get() == &collider && c.a) out.push_back(c.a.get());
    }
    return out;
}

void Physics::Reset() {
    State& s = S();
    // The next collider or body to register installs the hook again.
    if (s.hookId != 0) World::Get().RemoveHook(s.hookId);
    s.hookId = 0;
    s.gravity = Vector3(0.0f, -9.81f, 0.0f);
    s.queriesHitTriggers = true;
    // Contacts are dropped here without sending exits.
    s.contacts.clear();
    // Colliders and bodies leave the lists as they are destroyed; the world
    // reset before this one destroyed every object.
}

// ---- registration ----

void Physics::Register(Collider* c) {
    S().colliders.push_back(c);
    Install();
}

void Physics::Unregister(Collider* c) {
    State& s = S();
    std::erase(s.colliders, c);
    // Contacts still listed at this point vanish without an exit; OnColliderStopped is what sends
    // them.
    const int id = c->GetInstanceID();
    std::erase_if(s.contacts, [&](const Contact& k) { return k.idA == id || k.idB == id; });
}

void Physics::OnColliderStopped(Collider* c) {
    State& s = S();
    const int id = c->GetInstanceID();
    std::vector<Contact> ended;
    // The predicate also copies each match to ended. Contacts leave the list before any receiver
    // runs, so one that disables the other collider of the pair does not cause a second exit.
    std::erase_if(s.contacts, [&](const Contact& k) {
        if (k.idA != id && k.idB != id) return false;
        ended.push_back(k);
        return true;
    });
    for (auto& k : ended) Send(Event::Exit, k.a, k.b);
}

void Physics::Register(Rigidbody* b) {
    S().bodies.push_back(b);
    Install();
}

void Physics::Unregister(Rigidbody* b) { std::erase(S().bodies, b); }

} // namespace eng
