/*
 * Checks the order and timing of the callbacks a behaviour receives as objects are created,
 * switched on and off, destroyed or throw, along with name lookup, component queries and
 * transforms under a parent. The first half logs each callback as "tag.Callback" in one global
 * list, which the fixture empties before every test, and compares that list with the expected
 * order. The second half counts calls instead, with a frame equal to one fixed step so that the
 * three per-frame counts can be compared with a single number. The tests drive the shared World by
 * hand through RunFrame or RunFrames, so creation order and the number of frames run decide the
 * expected values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// Shared by all probes, so the order of calls across different objects shows up in one list.
// Whatever is left in it leaks into the next comparison unless it is cleared first.
std::vector<std::string> g_calls;

struct Probe : Behaviour {
    std::string tag;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// On an active object Awake and OnEnable run inside AddComponent, before the tag is set, so they
// log ".Awake" and ".OnEnable"; the clear drops those. On an inactive object they have not run yet
// and will carry the tag later.
Probe* AddProbe(GameObject* go, const std::string& tag) {
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    g_calls.clear();
    return p;
}

struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};

} // namespace

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(Lifecycle, BatchAwakesEveryoneBeforeAnyStartAndStartsBeforeFirstUpdate) {
    World& w = World::Get();
    // Inside a batch Awake is held back until EndBatch, which leaves time to set the tags. Without
    // it both Awake entries would be logged with an empty tag.
    w.BeginBatch();
    auto* a = GameObject::Create("A")->AddComponent<Probe>();
    a->tag = "a";
    auto* b = GameObject::Create("B")->AddComponent<Probe>();
    b->tag = "b";
    EXPECT_TRUE(g_calls.empty());
    w.EndBatch();
    // Each stage goes through all the objects before the next stage begins, in creation order: a
    // does not enable until b has awoken.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    g_calls.clear();
    w.RunFrame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        // Keeps the spawner to one object. Without it the second frame would create another and
        // put its Awake and OnEnable among the expected calls.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            auto* p = GameObject::Create("late")->AddComponent<Probe>();
            p->tag = "late";
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    World::Get().RunFrame(1.0f / 60);
    // Awake and OnEnable at once (tag set after them), no Start or Update this frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{".Awake", ".OnEnable"}));
    g_calls.clear();
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesWhenActivatedAndDisablesOnDeactivation) {
    auto* go = GameObject::Create("X");
    // Must come before AddProbe: on an active object the component would awake as soon as it was
    // added.
    go->SetActive(false);
    auto* p = AddProbe(go, "x");
    EXPECT_FALSE(p->awoken());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    g_calls.clear();
    go->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.OnDisable"}));
    g_calls.clear();
    World::Get().RunFrame(1.0f / 60);
    // An object that is off gets no Start either, although this one was enabled for a moment
    // before the frame.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* p = AddProbe(child, "c");
    parent->SetActive(false);
    // The child's own switch stays on; the parent turns off only the combined state, and that is
    // what drives the callbacks.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(p->isActiveAndEnabled());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(Lifecycle, DestroyWaitsForEndOfFrameThenHandlesReadNull) {
    auto* go = GameObject::Create("D");
    auto* p = AddProbe(go, "d");
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    // Destroys its target in the middle of a frame and reads the handle straight after, to show
    // that the object lives on until the frame ends.
    struct Killer : Behaviour {
        Ref<GameObject> target;
        bool seenAlive = false;
        void Update() override {
            Destroy(target.get());
            seenAlive = static_cast<bool>(target);
        }
    };
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    // Set after AddComponent but before the first frame, so the handle is filled by the time
    // Update reads it.
    k->target = go;
    World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(k->seenAlive);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(goRef);
    // The destroyed probe still ran its update in that frame, then disable and destroy.
    ASSERT_GE(g_calls.size(), 2u);
    // The size check above keeps size() - 2 from wrapping around on a short list. The last two
    // entries are compared from the end because the frame's own calls come before them.
    EXPECT_EQ(g_calls[g_calls.size() - 2], "d.OnDisable");
    EXPECT_EQ(g_calls.back(), "d.OnDestroy");
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
    World& w = World::Get();
    w.BeginBatch();
    auto* p = GameObject::Create("E")->AddComponent<Probe>();
    p->tag = "e";
    // Disabled while the batch is still open, so EndBatch finds it disabled and runs Awake without
    // OnEnable.
    p->SetEnabled(false);
    w.EndBatch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e.Awake"}));
    g_calls.clear();
    w.RunFrame(1.0f / 60);
    EXPECT_TRUE(g_calls.empty());
    p->SetEnabled(true);
    w.RunFrame(1.0f / 60);
    // OnEnable comes from SetEnabled itself, the other three from the frame after it. The Start
    // that was put off runs now, before the first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e.OnEnable", "e.Start", "e.Update", "e.LateUpdate"}));
}

TEST_F(Lifecycle, ExceptionInOneUpdateIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject::Create("Bad")->AddComponent<Thrower>();
    // Created after the thrower, so its Update comes later in the same pass and is reached only if
    // the exception is caught for each behaviour.
    auto* p = AddProbe(GameObject::Create("Good"), "g");
    (void)p;
    World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update"));
    // The log must name the object as well as the callback and the message, so that a failure can
    // be traced to its source.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "g.Update"), g_calls.end());
}

TEST_F(Lifecycle, FindByNameSeesActiveObjectsOnly) {
    auto* a = GameObject::Create("Target");
    auto* child = GameObject::Create("Leaf");
    child->transform()->SetParent(a->transform());
    EXPECT_EQ(GameObject::Find("Leaf"), child);
    // A bare name finds an object at any depth here, and a slash spells out the path from parent
    // to child.
    EXPECT_EQ(GameObject::Find("Target/Leaf"), child);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Target"), nullptr);
    // The leaf is still active itself, but an inactive parent hides it from the search too.
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
}

TEST_F(Lifecycle, ComponentQueriesInChildrenAndParents) {
    auto* root = GameObject::Create("R");
    auto* mid = GameObject::Create("M");
    auto* leaf = GameObject::Create("L");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* deep = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), deep);
    // The search starts at the object itself, so a component on the leaf counts as found "in
    // parent".
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), deep);
    EXPECT_EQ(root->GetComponentInParent<Probe>(), nullptr);
    mid->SetActive(false);
    // Inactive objects are left out unless true is passed, both here and in FindObjectsOfType
    // below.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), deep);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 0u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(Lifecycle, TransformWorldQueriesFollowParents) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    // A quarter turn about Y takes local +Z to world +X. The child's offset (0, 0, 1) becomes (1,
    // 0, 0), and with the parent at x = 10 the child lands at x = 11, z = 0.
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    child->transform()->SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // The point is the child's own world position, so in its local space it must come back as the
    // origin.
    Vector3 back = child->transform()->InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.z, 0, 1e-5);
    Vector3 f = child->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Re-parenting keeps the world position by default.
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-5);
}

// ---- per-frame calls follow activity and enabled ------------------------------

namespace {

// Counts its per-frame calls and its enable and disable calls.
struct FrameCounter : Behaviour {
    int fixed = 0, updates = 0, lates = 0, enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

// A quarter-second frame and fixed step (exact in binary): one fixed update a frame.
constexpr float kStep = 0.25f;
void Frames(int n) { World::Get().RunFrames(n, kStep); }

// One expected number serves all three counts, which holds only while the fixed step equals the
// frame length. The text in "when" tells the stages of a test apart in a failure.
void ExpectFrameCalls(const FrameCounter* c, int n, const char* when) {
    EXPECT_EQ(c->fixed, n) << "FixedUpdate " << when;
    EXPECT_EQ(c->updates, n) << "Update " << when;
    EXPECT_EQ(c->lates, n) << "LateUpdate " << when;
}

// A parent with a child; the counter sits on one of them and one switch turns
// it off and on again.
struct SwitchCase {
    const char* label;
    bool onChild;                                        // counter on the child, else on the parent
    // Called with on = false and later with on = true. Each call must cause exactly one OnDisable
    // or one OnEnable on the counter, since the test checks those counts right after it.
    std::function<void(GameObject* parent, GameObject* child, Behaviour* b, bool on)> flip;
};

// GoogleTest finds this by argument type and prints the label for a failing case, in place of the
// raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }

class PerFrameCalls : public ::testing::TestWithParam<SwitchCase> {
protected:
    // Runs before the test body, so the very first frame already holds exactly one fixed step.
    void SetUp() override { Time::SetFixedDeltaTime(kStep); }
};

} // namespace

TEST_P(PerFrameCalls, StopWhileOffAndResumeWhenOnAgain) {
    const SwitchCase& c = GetParam();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    auto* counter = (c.onChild ? child : parent)->AddComponent<FrameCounter>();
    // A neighbour on another object keeps running whatever happens to the counter.
    auto* other = GameObject::Create("Other")->AddComponent<FrameCounter>();

    Frames(2);
    ExpectFrameCalls(counter, 2, "while on");
    EXPECT_EQ(counter->enables, 1);

    c.flip(parent, child, counter, false);
    // Checked before any frame runs: OnDisable comes from the switch itself and does not wait for
    // the next frame.
    EXPECT_EQ(counter->disables, 1);
    Frames(5);
    ExpectFrameCalls(counter, 2, "while off");

    c.flip(parent, child, counter, true);
    EXPECT_EQ(counter->enables, 2);
    EXPECT_EQ(counter->disables, 1);
    Frames(3);
    // 2 frames before the switch and 3 after it; the 5 frames in between leave no trace and are
    // not made up for.
    ExpectFrameCalls(counter, 5, "once on again");
    EXPECT_EQ(counter->enables, 2) << "no second start-up";
    // Compared with the frame counter and not a fixed number, because the total differs: 2 + 5 + 3
    // = 10 frames in most cases, but 12 where the flip runs two frames of its own.
    ExpectFrameCalls(other, Time::frameCount(), "on the untouched object (every frame)");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PerFrameCalls,
    ::testing::Values(
        SwitchCase{"ObjectDeactivated", false, [](GameObject* p, GameObject*, Behaviour*, bool on) { p->SetActive(on); }},
        SwitchCase{"ChildDeactivated", true, [](GameObject*, GameObject* ch, Behaviour*, bool on) { ch->SetActive(on); }},
        SwitchCase{"ParentDeactivated", true, [](GameObject* p, GameObject*, Behaviour*, bool on) { p->SetActive(on); }},
        SwitchCase{"BehaviourDisabled", true, [](GameObject*, GameObject*, Behaviour* b, bool on) { b->SetEnabled(on); }},
        // Off: deactivated, then disabled while inactive. On: reactivated (still
        // disabled, so nothing yet), then enabled.
        SwitchCase{"DisabledWhileInactive", true,
                   [](GameObject* p, GameObject*, Behaviour* b, bool on) {
                       // The first call already brings OnDisable. Disabling an object that is
                       // inactive must not bring a second one, or the test's count of 1 fails.
                       if (!on) {
                           p->SetActive(false);
                           b->SetEnabled(false);
                           return;
                       }
                       p->SetActive(true);
                       EXPECT_EQ(static_cast<FrameCounter*>(b)->enables, 1) << "a disabled behaviour does not enable";
                       // These two frames must leave the counts at 2, or the later total of 5
                       // would not hold.
                       Frames(2);
                       ExpectFrameCalls(static_cast<FrameCounter*>(b), 2, "while active but disabled");
                       b->SetEnabled(true);
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Lifecycle, ChildStaysStoppedWhenOnlyItsParentIsReactivated) {
    Time::SetFixedDeltaTime(kStep);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    auto* top = parent->AddComponent<FrameCounter>();
    auto* below = child->AddComponent<FrameCounter>();
    Frames(1);
    child->SetActive(false);
    parent->SetActive(false);
    Frames(2);
    parent->SetActive(true);
    Frames(2);
    // The parent counts 1 frame before it was switched off and 2 after. The child keeps its 1,
    // because its own switch is still off when the parent returns.
    ExpectFrameCalls(top, 3, "on the reactivated parent");
    ExpectFrameCalls(below, 1, "on the child that is still inactive itself");
    child->SetActive(true);
    Frames(1);
    ExpectFrameCalls(below, 2, "on the child once active");
}

TEST_F(Lifecycle, ObjectDeactivatedDuringAPassGetsNoLaterCallThatFrame) {
    Time::SetFixedDeltaTime(kStep);
    struct Switcher : Behaviour {
        Ref<GameObject> target;
        void Update() override { target->SetActive(false); }
    };
    // Created before the target, so its Update runs first and the target is off by the time the
    // pass reaches it.
    auto* switcher = GameObject::Create("Switcher")->AddComponent<Switcher>();
    GameObject* target = GameObject::Create("Target");
    auto* counter = target->AddComponent<FrameCounter>();
    switcher->target = target;
    Frames(1); // starts both; the switcher turns the target off in its update
    // Otherwise the switcher would turn the target off again in the next frame, before its counter
    // could update.
    switcher->SetEnabled(false);
    EXPECT_EQ(counter->updates, 0) << "deactivated earlier in the same update pass";
    EXPECT_EQ(counter->lates, 0);
    target->SetActive(true);
    Frames(1);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(counter->lates, 1);
}
