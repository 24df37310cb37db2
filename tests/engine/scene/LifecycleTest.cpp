#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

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
    w.BeginBatch();
    auto* a = GameObject::Create("A")->AddComponent<Probe>();
    a->tag = "a";
    auto* b = GameObject::Create("B")->AddComponent<Probe>();
    b->tag = "b";
    EXPECT_TRUE(g_calls.empty());
    w.EndBatch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    g_calls.clear();
    w.RunFrame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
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
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* p = AddProbe(child, "c");
    parent->SetActive(false);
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
    struct Killer : Behaviour {
        Ref<GameObject> target;
        bool seenAlive = false;
        void Update() override {
            Destroy(target.get());
            seenAlive = static_cast<bool>(target);
        }
    };
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    k->target = go;
    World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(k->seenAlive);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(goRef);
    // The destroyed probe still ran its update in that frame, then disable and destroy.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[g_calls.size() - 2], "d.OnDisable");
    EXPECT_EQ(g_calls.back(), "d.OnDestroy");
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
    World& w = World::Get();
    w.BeginBatch();
    auto* p = GameObject::Create("E")->AddComponent<Probe>();
    p->tag = "e";
    p->SetEnabled(false);
    w.EndBatch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e.Awake"}));
    g_calls.clear();
    w.RunFrame(1.0f / 60);
    EXPECT_TRUE(g_calls.empty());
    p->SetEnabled(true);
    w.RunFrame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"e.OnEnable", "e.Start", "e.Update", "e.LateUpdate"}));
}

TEST_F(Lifecycle, ExceptionInOneUpdateIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject::Create("Bad")->AddComponent<Thrower>();
    auto* p = AddProbe(GameObject::Create("Good"), "g");
    (void)p;
    World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "g.Update"), g_calls.end());
}

TEST_F(Lifecycle, FindByNameSeesActiveObjectsOnly) {
    auto* a = GameObject::Create("Target");
    auto* child = GameObject::Create("Leaf");
    child->transform()->SetParent(a->transform());
    EXPECT_EQ(GameObject::Find("Leaf"), child);
    EXPECT_EQ(GameObject::Find("Target/Leaf"), child);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Target"), nullptr);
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
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), deep);
    EXPECT_EQ(root->GetComponentInParent<Probe>(), nullptr);
    mid->SetActive(false);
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
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    child->transform()->SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    Vector3 back = child->transform()->InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.z, 0, 1e-5);
    Vector3 f = child->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Re-parenting keeps the world position by default.
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-5);
}
