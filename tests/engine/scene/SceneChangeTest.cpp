// Replacing the loaded scene: the request lands at the end of the frame, the
// old scene's objects are destroyed (handles read null), objects kept across
// loads stay and keep running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace eng;
using namespace scenetest;

namespace {

constexpr float kFrame = 1.0f / 60;

// Notes which scene was active in each update and late update.
struct SceneWatcher : Behaviour {
    std::vector<std::string> seen;
    int updates = 0;
    void Update() override {
        ++updates;
        seen.push_back("Update:" + SceneManager::ActiveSceneName());
    }
    void LateUpdate() override { seen.push_back("LateUpdate:" + SceneManager::ActiveSceneName()); }
};

Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_yield NextFrame{};
    }
}

long IndexOf(const std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    return it == v.end() ? -1 : it - v.begin();
}

} // namespace

TEST(SceneChange, LoadSceneReplacesAtTheEndOfTheFrameAndKeepsDontDestroyOnLoad) {
    UseTestScenes();
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
    World& world = World::Get();

    GameObject* alpha = GameObject::Find("Alpha");
    ASSERT_NE(alpha, nullptr);
    DontDestroyOnLoad(alpha);
    EXPECT_EQ(alpha->scene(), &world.persistentScene());
    auto* watcherObject = GameObject::Create("Watcher");
    auto* watcher = watcherObject->AddComponent<SceneWatcher>();
    DontDestroyOnLoad(watcherObject);

    Ref<GameObject> keptChild = GameObject::Find("AlphaChild");
    Ref<TestRecorder> keptRecorder = alpha->GetComponent<TestRecorder>();
    Ref<GameObject> linkerObject = GameObject::Find("Linker");
    Ref<TestLink> link = linkerObject->GetComponent<TestLink>();
    Ref<GameObject> late = GameObject::Find("Late");
    Ref<Transform> lid = GameObject::Find("CrateB")->transform()->GetChild(0);
    Ref<GameObject> sleeper;
    for (GameObject* r : world.activeScene().roots())
        if (r->name() == "Sleeper") sleeper = r;
    ASSERT_TRUE(link && late && lid && sleeper);
    int linkSteps = 0, keptSteps = 0;
    RoutineHandle linkRoutine = link->StartRoutine(Forever(&linkSteps));
    RoutineHandle keptRoutine = keptRecorder->StartRoutine(Forever(&keptSteps));

    world.RunFrame(kFrame);
    Calls().clear();
    watcher->seen.clear();

    ASSERT_TRUE(SceneManager::LoadScene("TestSceneNext"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestScene") << "the load waits for the end of the frame";
    EXPECT_TRUE(link);
    world.RunFrame(kFrame);

    // The whole frame ran on the old scene, then it was replaced.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"Update:TestScene", "LateUpdate:TestScene"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneNext");
    EXPECT_FALSE(world.sceneChangePending());

    // Handles into the old scene read null and compare equal to null.
    EXPECT_FALSE(link);
    EXPECT_TRUE(link == nullptr);
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_FALSE(linkerObject);
    EXPECT_FALSE(late);
    EXPECT_FALSE(lid);
    EXPECT_FALSE(sleeper);
    EXPECT_EQ(GameObject::Find("Linker"), nullptr);
    EXPECT_TRUE(linkRoutine.IsDone());

    // Old objects were destroyed (those that woke), then the new scene woke.
    const auto destroyed = CallsOf("OnDestroy");
    for (const char* label : {"linker", "late", "crate", "lid"})
        EXPECT_NE(std::find(destroyed.begin(), destroyed.end(), label), destroyed.end()) << label;
    for (const char* label : {"alpha", "alphaChild", "sleeper", "sleeperChild"})
        EXPECT_EQ(std::find(destroyed.begin(), destroyed.end(), label), destroyed.end()) << label;
    EXPECT_GT(IndexOf(Calls(), "Awake:newcomer"), IndexOf(Calls(), "OnDestroy:linker"));

    // What was kept is intact and still runs.
    ASSERT_TRUE(keptChild);
    EXPECT_TRUE(keptRecorder);
    EXPECT_EQ(keptChild->transform()->parent(), alpha->transform());
    EXPECT_EQ(GameObject::Find("Alpha"), alpha);
    EXPECT_TRUE(keptRecorder->isActiveAndEnabled());
    const int updatesBefore = watcher->updates;
    world.RunFrame(kFrame);
    EXPECT_EQ(watcher->updates, updatesBefore + 1);
    EXPECT_EQ(watcher->seen.back(), "LateUpdate:TestSceneNext");
    EXPECT_EQ(CallsOf("Start"), (std::vector<std::string>{"newcomer"}));
    const int stepsAfter = linkSteps, keptStepsAfter = keptSteps;
    world.RunFrame(kFrame);
    EXPECT_EQ(linkSteps, stepsAfter);
    EXPECT_EQ(keptSteps, keptStepsAfter + 1) << "routines of kept objects go on";
    EXPECT_FALSE(keptRoutine.IsDone());

    // The scene list holds the new scene and the kept objects.
    std::vector<std::string> roots;
    for (GameObject* r : world.activeScene().roots()) roots.push_back(r->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Newcomer"}));
    EXPECT_EQ(world.persistentScene().roots().size(), 2u);
}

TEST(SceneChange, LoadSceneNowReplacesAtOnceAndUnknownScenesAreRefused) {
    UseTestScenes();
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
    Ref<GameObject> alpha = GameObject::Find("Alpha");
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestSceneNext"));
    EXPECT_FALSE(alpha);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneNext");

    LogCapture log;
    EXPECT_FALSE(SceneManager::SceneExists("NoSuchScene"));
    EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchScene"));
    EXPECT_FALSE(World::Get().sceneChangePending());
    World::Get().RunFrame(kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneNext");
    EXPECT_NE(GameObject::Find("Newcomer"), nullptr);
}

namespace {
// Leaves something behind when destroyed, as effects often do.
struct SpawnsOnDestroy : Behaviour {
    static inline int spawned = 0;
    void OnDestroy() override {
        ++spawned;
        GameObject::Create("Debris")->AddComponent<SceneWatcher>();
    }
};
} // namespace

TEST(SceneChange, ObjectsSpawnedWhileTheOldSceneUnloadsGoWithIt) {
    UseTestScenes();
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
    GameObject::Create("Spawner")->AddComponent<SpawnsOnDestroy>();
    SpawnsOnDestroy::spawned = 0;
    World& world = World::Get();
    world.RunFrame(kFrame);
    ASSERT_TRUE(SceneManager::LoadScene("TestSceneNext"));
    world.RunFrame(kFrame);
    EXPECT_EQ(SpawnsOnDestroy::spawned, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneNext");
    EXPECT_EQ(GameObject::Find("Debris"), nullptr);
    EXPECT_TRUE(FindObjectsOfType<SceneWatcher>(true).empty());
    EXPECT_EQ(world.behaviourCount(), 1u) << "only the new scene's recorder is left";
    world.RunFrames(2, kFrame); // no dangling behaviour gets an update
    EXPECT_EQ(CallsOf("Start").back(), "newcomer");
}

namespace {
// Notes the scene-load count its awake sees.
struct LoadCountAtAwake : Behaviour {
    static inline std::uint64_t seen = 0;
    void Awake() override { seen = World::Get().sceneLoadCount(); }
};
} // namespace

TEST(SceneChange, TheSceneLoadCountMovesWithEachLoadAndResetOnlyAndNeverBack) {
    UseTestScenes();
    World& world = World::Get();
    std::uint64_t count = world.sceneLoadCount();
    auto moved = [&] {
        const bool changed = world.sceneLoadCount() > count;
        count = world.sceneLoadCount();
        return changed;
    };

    // Objects made, instantiated and destroyed inside a scene are no load.
    GameObject* made = GameObject::Create("Made");
    made->AddComponent<TestRecorder>();
    ASSERT_NE(SceneFile::Instantiate(*made), nullptr);
    world.RunFrame(kFrame);
    DestroyImmediate(made);
    EXPECT_FALSE(moved());

    ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
    EXPECT_TRUE(moved());

    // A load that fails leaves the loaded scene, and the count, as they were.
    {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
        EXPECT_FALSE(world.ChangeSceneNow("Broken", [](Scene&) { return false; }));
    }
    world.RunFrame(kFrame);
    EXPECT_FALSE(moved());

    // A requested load lands at the end of the frame, and the new scene's awakes see the new count.
    ASSERT_TRUE(world.ChangeSceneNow("Counted", [](Scene& s) {
        World::Get().CreateObject("Watcher", &s)->AddComponent<LoadCountAtAwake>();
        return true;
    }));
    EXPECT_TRUE(moved());
    EXPECT_EQ(LoadCountAtAwake::seen, count);
    ASSERT_TRUE(SceneManager::LoadScene("TestSceneNext"));
    EXPECT_FALSE(moved());
    world.RunFrame(kFrame);
    EXPECT_TRUE(moved());

    World::Reset();
    EXPECT_TRUE(moved()) << "a reset unloads everything and must not bring an old count back";
}
