/*
 * Steps the physics world by hand and checks which trigger messages reach which objects, and in
 * what order. The fixture builds a trigger box and a solid sphere at x = 5, both with a recorder
 * that appends to one shared log. A test moves the sphere, steps, then takes the log, which
 * empties it for the next check. Movement shows up in the next step, whereas destroying at once,
 * disabling or deactivating is expected to log the exits before another step runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ITriggerReceiver.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

// Shared by the recorders of both objects, so one list shows the order across objects. It outlives
// a single test, which is why SetUp clears it.
std::vector<std::string> g_log;

// Records "<own object> <event> <other object>".
struct Recorder : Behaviour, ITriggerReceiver {
    void OnTriggerEnter(Collider& other) override { g_log.push_back(objectName() + " enter " + other.objectName()); }
    void OnTriggerStay(Collider& other) override { g_log.push_back(objectName() + " stay " + other.objectName()); }
    void OnTriggerExit(Collider& other) override { g_log.push_back(objectName() + " exit " + other.objectName()); }
};

class Triggers : public ::testing::Test {
protected:
    // The zone's box is made before the mover's sphere, and the expected logs depend on that: the
    // older collider of a pair hears first, so "zone ..." comes before "mover ...".
    void SetUp() override {
        g_log.clear();
        GameObject* zone = GameObject::Create("zone");
        trigger = zone->AddComponent<BoxCollider>();
        // Size is the full edge length, so the faces lie at -1 and 1 on each axis.
        trigger->size = {2, 2, 2};
        trigger->isTrigger = true;
        zone->AddComponent<Recorder>();

        GameObject* m = GameObject::Create("mover");
        // Far enough from the box that a step before the first move logs nothing.
        m->transform()->SetPosition({5, 0, 0});
        mover = m->AddComponent<SphereCollider>();
        m->AddComponent<Recorder>();
    }
    void Step() { Physics::Simulate(0.02f); }
    // Returns what was logged since the last call and empties the log, so each expectation covers
    // just the steps made in between.
    std::vector<std::string> Take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
    void MoveTo(float x) { mover->transform()->SetPosition({x, 0, 0}); }

    BoxCollider* trigger = nullptr;
    SphereCollider* mover = nullptr;
};

using Log_ = std::vector<std::string>;

} // namespace

TEST_F(Triggers, EnterOnceStayWhileInsideExitOnce) {
    Step();
    EXPECT_TRUE(Take().empty());
    MoveTo(1.4f);  // sphere reaches 0.9: inside the box's x = 1 face
    Step();
    EXPECT_EQ(Take(), (Log_{"zone enter mover", "mover enter zone"}));
    // Two steps run before the next Take, one at x = 1.4 and one at x = 0. Moving about inside the
    // box is still a stay, so the log holds two stays for each side and no second enter.
    Step();
    MoveTo(0.0f);
    Step();
    EXPECT_EQ(Take(), (Log_{"zone stay mover", "mover stay zone", "zone stay mover", "mover stay zone"}));
    // The sphere now spans -3.5 to -2.5, past the box's x = -1 face.
    MoveTo(-3.0f);
    Step();
    EXPECT_EQ(Take(), (Log_{"zone exit mover", "mover exit zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Physics::ContactsOf(*trigger).empty());
}

TEST_F(Triggers, DestroyedColliderExitsAtOnceAndOnlyOnce) {
    MoveTo(0);
    Step();
    Take();
    // No step follows before the check: destroying has to send the exits itself, and the mover's
    // own recorder must still hear its exit.
    DestroyImmediate(mover->gameObject());
    EXPECT_EQ(Take(), (Log_{"zone exit mover", "mover exit zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, DeferredDestroyThroughTheFrameExits) {
    MoveTo(0);
    World::Get().RunFrames(3, 0.02f);
    // Proves that the pair was in contact before the destroy, so the exits below have something to
    // end.
    ASSERT_FALSE(Take().empty());
    Destroy(mover);  // the collider only; its object and recorder stay
    World::Get().RunFrame(0.02f);
    auto log = Take();
    // The frame may log stays before the deferred destroy takes effect, so just the last two
    // entries are compared. The size check keeps size() - 2 from wrapping around on a short log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "zone exit mover");
    EXPECT_EQ(log.back(), "mover exit zone");
    World::Get().RunFrames(3, 0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, DisablingOrDeactivatingExitsAndComingBackEntersAgain) {
    MoveTo(0);
    Step();
    Take();
    // Leaving is reported by the call itself, but coming back needs a step, because the overlap
    // has to be found again.
    mover->SetEnabled(false);
    EXPECT_EQ(Take(), (Log_{"zone exit mover", "mover exit zone"}));
    Step();
    EXPECT_TRUE(Take().empty());
    mover->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Log_{"zone enter mover", "mover enter zone"}));

    trigger->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (Log_{"zone exit mover", "mover exit zone"}));
    trigger->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log_{"zone enter mover", "mover enter zone"}));

    // No longer a trigger: the pair of solids has no contact.
    trigger->isTrigger = false;
    Step();
    EXPECT_EQ(Take(), (Log_{"zone exit mover", "mover exit zone"}));
}

TEST_F(Triggers, SolidsDoNotPairAndNeitherDoCollidersOfOneObject) {
    trigger->isTrigger = false;
    MoveTo(0);
    Step();
    EXPECT_TRUE(Take().empty());
    // Creation order is now zone box, mover sphere, zone sphere, which turns the hearing order
    // around for this pair.
    auto* own = trigger->gameObject()->AddComponent<SphereCollider>();
    own->isTrigger = true;
    Step();
    // The zone's own trigger sphere pairs with the mover, not with the zone's box;
    // the mover is the older collider of the pair, so it hears first.
    EXPECT_EQ(Take(), (Log_{"mover enter zone", "zone enter mover"}));
}

TEST_F(Triggers, ReceiverOnTheRigidBodyObjectHearsItsChildColliders) {
    GameObject* body = GameObject::Create("body");
    // Kinematic, so forces such as gravity do not carry the body away from the zone.
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<Recorder>();
    GameObject* part = GameObject::Create("part");
    part->transform()->SetParent(body->transform());
    part->transform()->SetPosition({0, 0, 0});
    part->AddComponent<SphereCollider>();
    Step();
    // The two names differ on purpose: the zone is told about the collider it touched, "part",
    // while the message for that collider goes to the recorder on the rigid body's object, "body".
    EXPECT_EQ(Take(), (Log_{"zone enter part", "body enter zone"}));
}

TEST_F(Triggers, ReceiverThatDestroysDuringEnterDoesNotBreakTheStep) {
    // Destroys the other object from inside the callback, while the step is still delivering
    // messages for that pair. It has no exit handler, so the log shows the exit from the mover's
    // side alone.
    struct Killer : Behaviour, ITriggerReceiver {
        void OnTriggerEnter(Collider& other) override {
            g_log.push_back("kill " + other.objectName());
            DestroyImmediate(other.gameObject());
        }
    };
    GameObject* k = GameObject::Create("killer");
    k->transform()->SetPosition({10, 0, 0});
    k->AddComponent<BoxCollider>()->isTrigger = true;
    k->AddComponent<Killer>();
    MoveTo(10);
    Step();
    // The mover (older) hears the enter first; its exit comes at once when it is destroyed.
    EXPECT_EQ(Take(), (Log_{"mover enter killer", "kill mover", "mover exit killer"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, ExceptionInAReceiverIsLoggedAndOthersStillHear) {
    // Sits on the zone beside its Recorder, so the test covers a second receiver on the same
    // object as well as the one on the mover.
    struct Thrower : Behaviour, ITriggerReceiver {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("bad zone"); }
    };
    trigger->gameObject()->AddComponent<Thrower>();
    LogCapture log;
    MoveTo(0);
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad zone"));
    EXPECT_EQ(Take(), (Log_{"zone enter mover", "mover enter zone"}));
}

TEST_F(Triggers, TheWorldsFixedStepRunsTheContacts) {
    MoveTo(0);
    // How many fixed steps fit into ten frames is left open: the checks ask for exactly one enter
    // and at least one stay.
    World::Get().RunFrames(10, 1.0f / 60);
    auto log = Take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "zone enter mover");
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone enter mover"), 1);
    EXPECT_GT(std::count(log.begin(), log.end(), "zone stay mover"), 0);
}
