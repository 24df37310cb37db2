/*
 * Loads a scene from level data and checks that the triggers described there arrive connected and
 * working. After three frames the probe counts show which sequences ran, and lookups by object
 * name show the state of single components. The same scene holds two incomplete triggers, which
 * must log their problem and stay unfired.
 */
#include <gtest/gtest.h>

#include <string>

#include "BlockProbe.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "game/triggers/CompoundTrigger.h"
#include "game/triggers/DistanceSwitch.h"
#include "game/triggers/PlayerTrigger.h"
#include "game/triggers/ProximityTrigger.h"
#include "game/triggers/TriggerObjectActive.h"

namespace {

// Null covers both a missing object and a missing component, so a caller that dereferences the
// result relies on the scene holding both.
template <class T> T* On(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

int ErrorsContaining(const eng::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& m : log.Messages(eng::LogLevel::Error)) n += m.find(text) != std::string::npos;
    return n;
}

TEST(TriggerSceneTest, LevelDataWiresTheTriggersAndIncompleteOnesStayInert) {
    eng::LogCapture log;
    // Test scenes lie among the game's but the project does not list them.
    eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
    // Depends on the folder added just before, and stops the test on failure because the lookups
    // below dereference what the scene provides.
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestTriggerBasic"));
    for (int i = 0; i < 3; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);

    EXPECT_EQ(BlockProbe::CallsOf("Entered"), 1);
    EXPECT_EQ(BlockProbe::CallsOf("Inside"), 1);
    EXPECT_EQ(BlockProbe::CallsOf("Started"), 1);
    ASSERT_NE(On<ProximityTrigger>("BrushGate"), nullptr);
    EXPECT_TRUE(On<ProximityTrigger>("BrushGate")->haltPlayer);
    EXPECT_TRUE(On<PlayerTrigger>("VolumeGate")->isTriggered());
    EXPECT_TRUE(On<CompoundTrigger>("Both")->triggered());
    EXPECT_TRUE(On<TriggerObjectActive>("BridgeSwitch")->containsNav());
    EXPECT_TRUE(On<DistanceSwitch>("Nearness")->IsOn());

    // Each incomplete trigger may complain once in three frames, so a message repeated with every
    // poll would fail here.
    EXPECT_EQ(ErrorsContaining(log, "PlayerTrigger has no collider to test against."), 1);
    EXPECT_EQ(ErrorsContaining(log, "Trigger has no target brush or collider to test against."), 1);
    EXPECT_FALSE(On<PlayerTrigger>("PadWithoutCollider")->isTriggered());
    EXPECT_FALSE(On<ProximityTrigger>("BareGate")->triggered());
}

} // namespace
