// The period change: what each period leaves active, the "_Blend" run, that
// only prepared stages grow, and that a flip during a change is ignored.
#include <gtest/gtest.h>

#include <memory>

#include "TimeFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/timeperiod/PlantBlockTrigger.h"
#include "game/timeperiod/PlantTreeTrigger.h"
#include "game/timeperiod/TimeControl.h"

using eng::GameObject;

namespace {

// Wires one TimeControl to a named object for each thing it switches. The tests change periods
// through Toggle() and then look the objects up by name.
class TimeControlTest : public TimeFixture {
protected:
    void SetUp() override {
        TimeFixture::SetUp();
        GameObject* go = At("TimeControl", {0, 0, 0});
        control = go->AddComponent<TimeControl>();
        GameObject* sea = At("Sea", {0, 0, 0});
        control->seaLevelAni = Clips(sea, "SeaLevelDown", 2.0f);
        control->fixedBridge = At("Bridge", {0, 0, 0});
        GameObject* crumble = At("Crumble", {0, 0, 0});
        Clips(crumble, "CrumbleAnimation", 1.0f);
        crumble->SetActive(false);
        control->crumbleAnimation = crumble;
        control->fruits = At("Fruits", {0, 0, 0});
        GameObject* tree = At("Tree", {0, 0, 0});
        Clips(tree, "TreeAnim", 1.0f);
        tree->SetActive(false);
        control->growingTree = tree;
        GameObject* block = At("Block", {0, 0, 0});
        Clips(block, "TreeBlockAnim", 1.0f);
        block->SetActive(false);
        control->growingBlock = block;
        control->roller = At("Roller", {0, 0, 0});
        control->topPath = At("TopPath", {0, 0, 0});
        treeTrigger = At("TreeSpot", {0, 0, 0})->AddComponent<PlantTreeTrigger>();
        control->treeTrigger = treeTrigger;
        // The spot is at x 3 and the handle starts at 0, so the block is not ready until a test
        // moves the handle there.
        GameObject* blockSpot = At("BlockSpot", {3, 0, 0});
        blockTrigger = blockSpot->AddComponent<PlantBlockTrigger>();
        blockDragger = At("BlockHandle", {0, 0, 0})->AddComponent<TestDragger>();
        blockTrigger->dragger = blockDragger;
        control->blockTrigger = blockTrigger;

        auto wall = std::make_shared<eng::Material>();
        wall->SetName("Wall");
        wallRenderer = At("WallMesh", {0, 0, 0})->AddComponent<eng::MeshRenderer>();
        wallRenderer->SetSharedMaterial(wall);
        // The renderer and the control are given the same material here. After the setup frame
        // they must still share one, or the blend would run on a material the wall is not drawn
        // with.
        control->blendMats = {wall};
        // TopPath is made active and is found switched off after this frame: the control applies
        // the past when it starts.
        Frames();
    }
    // Runs a change to its end, so that the checks after it see the settled period and not a
    // half-way state.
    void Toggle() {
        control->ToggleTimePeriod();
        FramesUntil([&] { return !control->changing(); });
    }
    // Relies on Find passing over inactive objects, so a name that was never created would also
    // read as inactive.
    bool Active(const char* name) const { return GameObject::Find(name) != nullptr; }
    // Reads through the renderer and not through the control, so it shows what the wall is really
    // drawn with.
    float Blend() const { return wallRenderer->sharedMaterial()->GetFloat("_Blend"); }

    TimeControl* control = nullptr;
    PlantTreeTrigger* treeTrigger = nullptr;
    PlantBlockTrigger* blockTrigger = nullptr;
    TestDragger* blockDragger = nullptr;
    eng::MeshRenderer* wallRenderer = nullptr;
};

} // namespace

TEST_F(TimeControlTest, TheBlendedMaterialIsOneSharedCopyStartingInThePast) {
    EXPECT_EQ(wallRenderer->sharedMaterial(), control->blendMats[0]);
    EXPECT_EQ(Blend(), 0.0f);
    EXPECT_FALSE(Active("TopPath"));
}

TEST_F(TimeControlTest, TheFutureWithoutTheTreeStageGrowsNothing) {
    blockDragger->transform()->SetPosition({3, 0, 0});  // the block is in place, the tree is not planted
    Frames();
    ASSERT_TRUE(blockTrigger->blockReady);
    Toggle();
    EXPECT_EQ(control->currentTimePeriod, TimeControl::TimePeriod::FUTURE);
    EXPECT_FALSE(Active("Bridge"));
    EXPECT_TRUE(Active("Crumble"));
    EXPECT_FALSE(Active("Fruits"));
    EXPECT_FALSE(Active("Tree"));
    // The block is ready, yet it must not grow: without the planted tree its own readiness is not
    // enough. The roller stays and the top path remains closed for the same reason.
    EXPECT_FALSE(Active("Block"));
    EXPECT_TRUE(Active("Roller"));
    EXPECT_FALSE(Active("TopPath"));
    // Twenty steps of 0.05 in single precision.
    float expected = 0.0f;
    // 0.05 has no exact binary form, so twenty additions gather rounding errors. Exact equality
    // holds just when the blend takes the same steps in the same order; setting it straight to 1
    // could fail here.
    for (int i = 0; i < 20; ++i) expected += 0.05f;
    EXPECT_EQ(Blend(), expected);
    EXPECT_NEAR(Blend(), 1.0f, 1e-5f);
}

TEST_F(TimeControlTest, PreparedStagesGrowIntoTheFutureAndGoBackInThePast) {
    // The planting is marked done by hand, so no bell or roller has to be played through first.
    treeTrigger->stageComplete = true;
    blockDragger->transform()->SetPosition({3, 0, 0});
    Frames();
    Toggle();
    EXPECT_TRUE(Active("Tree"));
    EXPECT_TRUE(Active("Block"));
    // The grown tree takes the roller's place and opens the top path; the way back has to reverse
    // both.
    EXPECT_FALSE(Active("Roller"));
    EXPECT_TRUE(Active("TopPath"));

    Toggle();
    EXPECT_EQ(control->currentTimePeriod, TimeControl::TimePeriod::PAST);
    EXPECT_FALSE(Active("Tree"));
    EXPECT_FALSE(Active("Block"));
    EXPECT_TRUE(Active("Roller"));
    EXPECT_TRUE(Active("Bridge"));
    EXPECT_FALSE(Active("Crumble"));
    EXPECT_TRUE(Active("Fruits"));
    EXPECT_FALSE(Active("TopPath"));
    // Going down in rounded steps need not end on exactly 0, so the return is checked with a
    // tolerance, while the untouched start value is compared exactly.
    EXPECT_NEAR(Blend(), 0.0f, 1e-5f);
    EXPECT_LT(Blend(), 0.05f);
}

TEST_F(TimeControlTest, AFlipDuringAChangeIsIgnored) {
    control->ToggleTimePeriod();
    // Thirty frames are half a second, well inside the change; the assertion after them makes sure
    // that the second flip really comes too early.
    Frames(30);
    ASSERT_TRUE(control->changing());
    control->ToggleTimePeriod();
    // The period already reads FUTURE while the change is running. A flip that was accepted would
    // have turned it back to PAST.
    EXPECT_EQ(control->currentTimePeriod, TimeControl::TimePeriod::FUTURE);
    FramesUntil([&] { return !control->changing(); });
    EXPECT_FALSE(Active("Bridge"));
    EXPECT_FALSE(Active("Fruits"));
    EXPECT_NEAR(Blend(), 1.0f, 1e-5f);
}
