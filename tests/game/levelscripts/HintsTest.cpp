// The level hints: the Prelude's walk hint after standing still and its
// rotate hint until the bridge is in place, the Volcano's modes and the page
// they wait for, and the walk hint's text by orientation.
#include <gtest/gtest.h>

#include "LevelScriptFixture.h"
#include <memory>

#include "engine/scene/GameObject.h"
#include "game/character/CharacterLocomotion.h"
#include "game/levelscripts/PreludeLogic.h"
#include "game/levelscripts/VolcanoHintLogic.h"
#include "game/movers/AutoInterp.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/pieces/Rotatable.h"
#include "game/triggers/ProximityTrigger.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIText.h"

using eng::GameObject;
using State = BaseLocomotion::LocomotionState;

namespace {

// Shared set-up for the two hint scripts: a walker whose state they read, the walk hint, and a
// second hint that serves as the rotate hint in one and the drag hint in the other.
class HintFixture : public LevelScriptFixture {
protected:
    void SetUp() override {
        LevelScriptFixture::SetUp();
        walker = heroine->AddComponent<CharacterLocomotion>();
        walkHint = Hint("WalkHint");
        otherHint = Hint("OtherHint");
        text = At("HintText")->AddComponent<UIText>();
    }
    static AutoInterp* Hint(const char* name) {
        auto* hint = At(name)->AddComponent<AutoInterp>();
        // Shorter than the half-second waits in the tests, so a hint that was told to change has
        // reached exactly 0 or 1 when it is checked.
        hint->snapDuration = 0.25f;
        return hint;
    }
    // Her walker decides her state late in each frame; the scripts read it before.
    void WalkFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            // Set again before each frame, because one setting would not outlast the frame.
            walker->SetLocoState(State::LocoWalk);
            Frames();
        }
    }

    CharacterLocomotion* walker = nullptr;
    AutoInterp* walkHint = nullptr;
    AutoInterp* otherHint = nullptr;
    UIText* text = nullptr;
};

// Runs no frame in its set-up, so the idle time starts counting in the test's own first frame.
class PreludeHintsTest : public HintFixture {
protected:
    void SetUp() override {
        HintFixture::SetUp();
        inPlace = At("InPlace")->AddComponent<ProximityTrigger>();
        crossed = At("Crossed")->AddComponent<ProximityTrigger>();
        logic = At("Prelude")->AddComponent<PreludeLogic>();
        // Two seconds is what the 1.9-second checks stop just short of; 1.9 + 0.5 = 2.4 then
        // covers the wait plus the quarter-second fade.
        logic->hintTime = 2.0f;
        logic->rotator = At("Bridge")->AddComponent<Rotatable>();
        logic->rotatorInCorrectPosition = inPlace;
        logic->bridgeCrossed = crossed;
        logic->moveHintAlpha = walkHint;
        logic->rotateHintAlpha = otherHint;
        logic->moveHintText = text;
        logic->moveHintStringID_mobile = "$(hint_tap)";
        logic->moveHintStringID_pc = "$(hint_click)";
    }
    ProximityTrigger* inPlace = nullptr;
    ProximityTrigger* crossed = nullptr;
    PreludeLogic* logic = nullptr;
};

} // namespace

// Follows both hints through one play: idle, walking, standing with the bridge unplaced, and
// standing again after it is placed.
TEST_F(PreludeHintsTest, TheWalkHintWaitsForIdlingAndTheRotateHintForTheBridge) {
    Seconds(1.9f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(walkHint->interpAmount, 1.0f);  // after two seconds of standing
    EXPECT_EQ(otherHint->interpAmount, 0.0f);

    // She walks: the walk hint goes and the rotate hint comes, and stays while she stands.
    logic->QuennaHasMoved();
    WalkFor(0.5f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    EXPECT_EQ(otherHint->interpAmount, 1.0f);
    // More than twice the hint time. Standing does not bring the walk hint back while the rotate
    // hint is up.
    Seconds(5.0f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    EXPECT_EQ(otherHint->interpAmount, 1.0f);

    // The bridge in place while she walks: the rotate hint goes; once she
    // stands again for the hint time, the walk hint returns.
    inPlace->DoTrigger();
    // The rest of the test has no meaning without this, so it stops here on failure.
    ASSERT_TRUE(inPlace->triggered());
    WalkFor(0.5f);
    EXPECT_EQ(otherHint->interpAmount, 0.0f);
    // The idle time starts over once the walking ends; time stood before the walk does not count.
    Seconds(1.9f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(walkHint->interpAmount, 1.0f);
    EXPECT_EQ(otherHint->interpAmount, 0.0f);
}

TEST_F(PreludeHintsTest, WalkingKeepsTheWalkHintAwayAndCrossingEndsTheRotateHint) {
    // Starts the logic before it is told that she moved.
    Frames();
    logic->QuennaHasMoved();
    // Longer than the hint time, so a timer that ran on while she walks would show the walk hint.
    WalkFor(3.0f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    EXPECT_EQ(otherHint->interpAmount, 1.0f);
    // The bridge is not marked as in place here, so crossing alone must be enough to end the hint.
    crossed->DoTrigger();
    WalkFor(0.5f);
    EXPECT_EQ(otherHint->interpAmount, 0.0f);
}

TEST_F(PreludeHintsTest, TheWalkHintNamesClicksInLandscapeAndTapsOtherwise) {
    // A platform whose orientation the test decides.
    struct Shape : IOrientationOverrideProjectPlatformConfiguration {
        explicit Shape(bool landscape) : landscape(landscape) {}
        bool IsLandscape() override { return landscape; }
        bool landscape;
    };
    for (bool landscape : {false, true}) {
        // The registration takes ownership, and the next one replaces it.
        OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Shape>(landscape));
        // The text is picked in Start, so calling it directly repeats the choice for each
        // orientation without running a frame.
        logic->Start();
        EXPECT_EQ(text->text(), landscape ? "$(hint_click)" : "$(hint_tap)") << landscape;
    }
    // The registration is static and would otherwise carry the landscape shape over into later
    // tests.
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<OrientationOverridePlatform>());
}

namespace {

class VolcanoHintsTest : public HintFixture {
protected:
    void SetUp() override {
        HintFixture::SetUp();
        page = At("LevelPage")->AddComponent<UILayout>();
        // Hidden from the start, so walk mode has to wait until a test shows the page.
        page->opacity = 0.0f;
        logic = At("Volcano")->AddComponent<VolcanoHintLogic>();
        logic->levelPage = page;
        logic->hintTime = 2.0f;
        logic->moveHintAlpha = walkHint;
        logic->dragHintAlpha = otherHint;
        Frames();
    }
    UILayout* page = nullptr;
    VolcanoHintLogic* logic = nullptr;
};

} // namespace

// Puts the page's limit between 0.98 and 0.99 and checks that the time spent waiting for it is not
// credited.
TEST_F(VolcanoHintsTest, WalkModeCountsOnlyOnceTheLevelPageIsShown) {
    logic->StartWalkHintMode();
    page->opacity = 0.98f;
    // Longer than the hint time, yet after the page appears another 1.9 seconds still bring no
    // hint: the count begins with the mode, not with the call.
    Seconds(3.0f);
    EXPECT_FALSE(logic->walkHintMode());
    EXPECT_EQ(walkHint->interpAmount, 0.0f);

    page->opacity = 0.99f;
    Seconds(1.9f);
    EXPECT_TRUE(logic->walkHintMode());
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(walkHint->interpAmount, 1.0f);

    logic->QuennaHasMoved();
    WalkFor(0.5f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    // Having moved once, she can stand for more than twice the hint time without the walk hint
    // returning.
    Seconds(5.0f);
    EXPECT_EQ(walkHint->interpAmount, 0.0f);
    EXPECT_EQ(otherHint->interpAmount, 0.0f);  // drag mode never started
}

TEST_F(VolcanoHintsTest, DragModeShowsItsHintUntilAPieceIsDraggedOrTheModeEnds) {
    // The page is still at opacity 0 here: drag mode does not wait for it as walk mode does.
    logic->StartDragHintMode();
    Seconds(1.9f);
    EXPECT_EQ(otherHint->interpAmount, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(otherHint->interpAmount, 1.0f);
    // Hides the hint without the mode being ended by a call.
    logic->DraggerHasMoved();
    Seconds(0.5f);
    EXPECT_EQ(otherHint->interpAmount, 0.0f);

    logic->StartDragHintMode();
    logic->EndDragHintMode();
    // A new logic, since the first has already seen a drag. It gets neither a level page nor a
    // walk hint, and drag mode has to run without them.
    auto* fresh = At("Fresh")->AddComponent<VolcanoHintLogic>();
    fresh->dragHintAlpha = Hint("FreshHint");
    fresh->hintTime = 0.5f;
    Frames();
    fresh->StartDragHintMode();
    fresh->EndDragHintMode();
    // Four times its hint time, so a mode that had not really ended would have shown the hint.
    Seconds(2.0f);
    EXPECT_EQ(fresh->dragHintAlpha->interpAmount, 0.0f);
}
