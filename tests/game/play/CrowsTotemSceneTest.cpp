// The test level TestCrowsTotem, loaded from its file: the crow goes round its
// loop in order, the heroine stepping onto the loop halts it, and the totem
// dragged along its row turns the switch on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WalkWorld.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Folders.h"
#include "game/ai/AIController.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/totem/TotemPole.h"
#include "game/totem/TotemPoleInput.h"
#include "game/touch/GameTouch.h"
#include "game/triggers/TotemSwitch.h"

namespace {

// Gives null both when no object has the name and when the object has no brush.
NavBrushComponent* Brush(const std::string& name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<NavBrushComponent>() : nullptr;
}

template <class T>
T* Named(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

class CrowsTotemScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be known before the level is asked for by name.
        eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestCrowsTotem"));
        WalkWorld::Frames(2);
        // The log member exists before SetUp runs, so errors from loading the level and from its
        // first two frames are all counted.
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
        crow = Named<AIController>("Crow");
        ASSERT_NE(crow, nullptr);
        // The tiles are kept in the order of the loop, Ring0 to Ring7, so an index into ring is
        // also a place on the crow's way.
        for (int k = 0; k < 8; ++k) ring.push_back(Brush("Ring" + std::to_string(k)));
    }
    eng::LogCapture log;
    AIController* crow = nullptr;
    std::vector<NavBrushComponent*> ring;
};

} // namespace

TEST_F(CrowsTotemScene, TheCrowsPatrolOfSixHundredFramesVisitsItsLoopInOrder) {
    std::vector<NavBrushComponent*> visited{crow->lastValidBrush()};
    for (int i = 0; i < 600; ++i) {
        WalkWorld::Frame();
        // A tile is noted only when it differs from the last one, so the frames spent on one tile
        // count as a single visit.
        if (crow->lastValidBrush() != visited.back()) visited.push_back(crow->lastValidBrush());
    }
    // Eight tiles and the return to the first make nine visits.
    ASSERT_GE(visited.size(), 9u) << "once round at least";
    // The index wraps after eight, so visit 8 must be Ring0 again. This also requires the crow to
    // start on Ring0.
    for (std::size_t k = 0; k < visited.size(); ++k) EXPECT_EQ(visited[k], ring[k % ring.size()]) << "visit " << k;
}

TEST_F(CrowsTotemScene, TheHeroineOnTheLoopHaltsTheCrowThere) {
    auto* her = Named<CharacterLocomotion>("Player");
    // She steps up from her tile onto the loop, in front of the crow's way round.
    her->AddMoveRequest(WalkWorld::Route({Brush("Home"), ring[7]}));
    bool blocked = false;
    // Stops at the first blocked frame, so the check below sees where the crow was halted. After
    // 600 frames without a block it gives up and fails.
    for (int i = 0; i < 600 && !blocked; ++i) {
        WalkWorld::Frame();
        blocked = crow->locoState() == BaseLocomotion::LocomotionState::LocoBlocked;
    }
    EXPECT_TRUE(blocked);
    // The crow may be halted on its way to the tile or when it already counts as being on it, so
    // either one is accepted.
    EXPECT_TRUE(crow->targetBrush() == ring[7] || crow->lastValidBrush() == ring[7]);
}

TEST_F(CrowsTotemScene, TheTotemDraggedOntoTheSwitchTileTurnsTheSwitchOn) {
    auto* totem = Named<TotemPole>("Totem");
    auto* sw = Named<TotemSwitch>("TotemSwitch");
    ASSERT_TRUE(totem && sw);
    EXPECT_FALSE(sw->IsOn());
    // A finger on the totem moves to the switch tile and lets go there.
    auto* handle = Named<TotemPoleInput>("Totem");
    const eng::Camera* camera = eng::Camera::main();
    // Drops the depth that comes with a projected point, since a finger has only a position on the
    // screen.
    auto flat = [](eng::Vector3 p) { return eng::Vector3(p.x, p.y, 0.0f); };
    handle->StartDrag(flat(camera->WorldToScreenPoint(totem->transform()->position())));
    handle->Drag(flat(camera->WorldToScreenPoint(Brush("SwitchTile")->transform()->position())), eng::Vector3(0.0f));
    // The finger stays down while the totem travels, and lets go only once the totem has reached
    // the tile or 200 frames have passed.
    for (int i = 0; i < 200 && totem->lastValidBrush() != Brush("SwitchTile"); ++i) WalkWorld::Frame();
    GameTouch touch;
    handle->OnTouchEnded(touch);
    WalkWorld::Frames(4);
    EXPECT_TRUE(sw->IsOn());
    // The Herald standing on the Lamp tile shows that the switch set off its actions and did not
    // merely report being on.
    EXPECT_EQ(Named<AIController>("Herald")->lastValidBrush(), Brush("Lamp")) << "the switch's on-actions ran";
}
