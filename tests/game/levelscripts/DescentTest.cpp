// The descent: the sea kept below the heroine and the chosen marker and never
// rising, the restore jump, the trailing clip plane and its fade, and the
// lightning loop that starts itself again.
#include <gtest/gtest.h>

#include <memory>

#include "LevelScriptFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/Transform.h"
#include "game/actions/TriggerAction.h"
#include "game/character/CharacterLocomotion.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/levelscripts/DescentFadeLogic.h"
#include "game/levelscripts/DescentLevelLogic.h"
#include "game/levelscripts/DescentLightningLogic.h"
#include "game/levelscripts/DescentWaterHeightMarker.h"
#include "game/movers/Interpolation.h"

using eng::GameObject;
using eng::Vector4;

namespace {

class DescentTest : public LevelScriptFixture {
protected:
    // Builds a sea at waterY and a logic watching both heights, then runs one frame so the logic
    // has started before a test calls it. Each call points water and logic at a new pair, so a
    // test that calls it again must destroy the old pair first. The audioListener stays null here.
    void Place(float heroineY, float waterY) {
        heroine->transform()->SetPosition({0.0f, heroineY, 0.0f});
        water = At("Sea", {0.0f, waterY, 0.0f});
        logic = At("Descent")->AddComponent<DescentLevelLogic>();
        logic->waterPlane = water->transform();
        logic->player = heroine->transform();
        Frames();
    }
    // Needs Place to have run, because the marker takes the logic pointer when it is made. Its
    // half-second ease ends well inside the three seconds the test waits.
    DescentWaterHeightMarker* Marker(float y) {
        auto* marker = At("Marker", {0.0f, y, 0.0f})->AddComponent<DescentWaterHeightMarker>();
        marker->descentLevelLogic = logic;
        marker->easeTime = 0.5f;
        return marker;
    }
    float WaterY() const { return water->transform()->position().y; }

    // Null until Place, or the test body itself, fills them.
    GameObject* water = nullptr;
    DescentLevelLogic* logic = nullptr;
};

// Heights along y. The expected height is the lower of heroine and marker less 1.91, unless the
// water already lies below that.
struct WaterCase {
    float heroine, marker, water, expected;
};

} // namespace

// Runs the three height cases through one world, checking after each that the sea neither climbs
// back nor moves once the change is disabled.
TEST_F(DescentTest, TheWaterSinksBelowTheLowerOfHeroineAndMarkerAndNeverRises) {
    // Worked through: min(5, 8) - 1.91 = 3.09, so water at 4 sinks; min(5, 3) - 1.91 = 1.09, so it
    // sinks further; in the third case the target 3.09 lies above water at 2, and rising is ruled
    // out, so 2 stands.
    const WaterCase cases[] = {
        {5.0f, 8.0f, 4.0f, 5.0f - 1.91f},  // the heroine is lower: 3.09
        {5.0f, 3.0f, 4.0f, 3.0f - 1.91f},  // the marker is lower
        {5.0f, 8.0f, 2.0f, 2.0f},          // already lower than both: it stays
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "heroine " << c.heroine << " marker " << c.marker << " water " << c.water);
        Place(c.heroine, c.water);
        logic->EnableWaterLevelChange();
        Marker(c.marker)->UseMe();
        // Long enough for both the marker's half-second ease and the logic's one-second ease to
        // finish, so the height can be compared with the exact target.
        Seconds(3.0f);
        EXPECT_FLOAT_EQ(WaterY(), c.expected);
        // Climbing again leaves the sea where it sank to.
        heroine->transform()->SetPosition({0.0f, 7.0f, 0.0f});
        // At 7 she would ask for 5.09, or still be outranked by a lower marker; either way the sea
        // has to hold still.
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(WaterY(), c.expected);
        // With the change still enabled, a heroine at -20 would ask for -21.91. One frame is
        // enough to see it, since an ease already moves the water in its first frame.
        logic->DisableWaterLevelChange();
        heroine->transform()->SetPosition({0.0f, -20.0f, 0.0f});
        Frames();
        EXPECT_FLOAT_EQ(WaterY(), c.expected);
        // Both go before the next case, or two logics would watch the same heroine at once.
        eng::Destroy(water);
        eng::Destroy(logic->gameObject());
        Frames();
    }
}

// Contrasts the two ways of enabling from the same start: water at 4 with a target of 3.09.
TEST_F(DescentTest, TheWaterEasesDownButARestoreJumpsInItsFirstUpdate) {
    Place(5.0f, 4.0f);
    logic->EnableWaterLevelChange();
    Frames();
    // The whole way down is 0.91, so one frame leaves the water well above 3.5, while the strict
    // upper bound shows that it did start to move.
    EXPECT_GT(WaterY(), 3.5f);  // one frame of a one-second ease
    EXPECT_LT(WaterY(), 4.0f);

    // Back to the first height, so that reaching the target in one frame can come only from a
    // jump.
    water->transform()->SetPosition({0.0f, 4.0f, 0.0f});
    {
        // The scope closes before the next frame runs. EnableWaterLevelChange therefore has to
        // note the restore when it is called; the update that jumps can no longer see the scope.
        TriggerAction::FastForwardScope restore;
        logic->EnableWaterLevelChange();
    }
    Frames();
    EXPECT_FLOAT_EQ(WaterY(), 5.0f - 1.91f);
}

// Brackets the reach from both sides with the sea at 0: a heroine at -10.5 switches it off, one at
// -9.5 leaves it on.
TEST_F(DescentTest, WaterOutOfTheHeroinesReachIsSwitchedOffAndTheListenerRidesOnHer) {
    // Placed away from her, so that equal positions later prove it was moved onto her and not
    // merely parented.
    GameObject* listener = At("Listener", {3.0f, 3.0f, 3.0f});
    heroine->transform()->SetPosition({1.0f, -10.5f, 0.0f});
    water = At("Sea");
    logic = At("Descent")->AddComponent<DescentLevelLogic>();
    logic->waterPlane = water->transform();
    logic->player = heroine->transform();
    logic->audioListener = listener->transform();
    Frames();
    EXPECT_FALSE(water->activeSelf());
    EXPECT_EQ(listener->transform()->parent(), heroine->transform());
    EXPECT_EQ(listener->transform()->position(), heroine->transform()->position());

    // A second sea and logic, because the first sea is already off. She moves before their first
    // frame, so they start with her in reach.
    GameObject* near = At("NearSea");
    auto* other = At("Descent2")->AddComponent<DescentLevelLogic>();
    heroine->transform()->SetPosition({1.0f, -9.5f, 0.0f});
    other->waterPlane = near->transform();
    other->player = heroine->transform();
    Frames();
    EXPECT_TRUE(near->activeSelf());
}

namespace {

class DescentFadeTest : public LevelScriptFixture {
protected:
    void SetUp() override {
        LevelScriptFixture::SetUp();
        // Feet at y -10 measured along the plane's downward normal (0, -1, 0) give the distance 10
        // that the plane closes on.
        feet = At("Feet", {0.0f, -10.0f, 0.0f});
        // The fade gets no reference to the feet; it reaches them through the shadow root of her
        // locomotion.
        heroine->AddComponent<CharacterLocomotion>()->shadowRootTransform = feet->transform();
        instantiator = Instantiated("Island");
        fade = At("Fade")->AddComponent<DescentFadeLogic>();
        fade->fadeMaterialInstantiator = instantiator;
        // No fade time by default; the timed test sets its own before the first frame.
        fade->duration = 0.0f;
    }
    // Reads the private copy, which Instantiated has already made, so this works even before the
    // first frame.
    Vector4 Plane() const { return instantiator->instantiatedMaterial()->GetVector("_Plane"); }

    GameObject* feet = nullptr;
    MaterialInstantiator* instantiator = nullptr;
    DescentFadeLogic* fade = nullptr;
};

} // namespace

// Each following frame leaves nine tenths of the gap, from 10 to 9 to 8.1, so the plane trails the
// feet without reaching them.
TEST_F(DescentFadeTest, ThePlaneClosesATenthOfTheWayToTheFeetEachFrameThenFadesToItsEnd) {
    Frames();
    EXPECT_FLOAT_EQ(Plane().w, 1.0f);  // 0 + (10 - 0) * 0.1
    Frames();
    EXPECT_FLOAT_EQ(Plane().w, 1.9f);  // 1 + (10 - 1) * 0.1
    EXPECT_FLOAT_EQ(Plane().y, -1.0f);

    fade->DoFade();
    // Following stops within the call itself, while the plane moves in the next frame.
    EXPECT_FALSE(fade->following());
    Frames();  // no time: the end plane at once
    EXPECT_EQ(Plane(), Vector4(0.0f, -1.0f, 0.0f, 149.0f));
    EXPECT_FALSE(fade->fading());
    // Were the plane still following, feet at -50 would pull w down from 149 towards 50.
    feet->transform()->SetPosition({0.0f, -50.0f, 0.0f});
    Frames();
    EXPECT_EQ(Plane(), Vector4(0.0f, -1.0f, 0.0f, 149.0f));
}

TEST_F(DescentFadeTest, ATimedFadeRunsFromWhereThePlaneWasToTheEndPlane) {
    fade->duration = 1.0f;
    // Two frames of following bring w to 1.9, a start clearly different from both 0 and 149.
    Frames(2);
    const float from = Plane().w;
    fade->DoFade();
    Seconds(0.5f);
    EXPECT_GT(Plane().w, from);
    EXPECT_LT(Plane().w, 149.0f);
    EXPECT_TRUE(fade->fading());
    // Thirty frames plus these thirty-six make 1.1 seconds, just past the one-second fade.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Plane().w, 149.0f);
    EXPECT_FALSE(fade->fading());
}

namespace {

// Component and method are looked up by their names as strings, so a rename in
// DescentLightningLogic has to be repeated here; the compiler won't notice. Waiting for completion
// keeps the steps in sequence.
TriggerAction Step(GameObject* target, const char* method) {
    TriggerAction a;
    a.type = TriggerAction::Type::TriggerableAction;
    a.target = target;
    a.componentType = "DescentLightningLogic";
    a.methodName = method;
    a.waitUntilComplete = true;
    return a;
}

} // namespace

TEST_F(LevelScriptFixture, TheLightningLoopStartsAgainAfterEachRunUntilDisabled) {
    GameObject* go = At("Lightning");
    auto* flash = go->AddComponent<eng::Animation>();
    // Otherwise a flash playing on its own could be counted as a strike.
    flash->playAutomatically = false;
    auto clip = std::make_shared<eng::AnimationClip>("Flash");
    clip->SetLength(0.2f);
    // The scale stays at 1 throughout; what matters to the test is the clip's length of 0.2
    // seconds.
    clip->SetCurve("", "localScale.x", eng::AnimationCurve::Linear(0, 1, 0.2f, 1));
    flash->clip = eng::Asset<eng::AnimationClip>("Flash", clip);
    auto* lightning = go->AddComponent<DescentLightningLogic>();
    lightning->lightningAnimation = flash;
    // Equal minimum and maximum leave no spread in the waits, so the number of runs in a given
    // time can be predicted: 0.1 of wait, 0.2 of flash and 0.1 before thunder, plus the frames
    // between steps.
    lightning->minLightningWaitTime = lightning->maxLightningWaitTime = 0.1f;
    lightning->minThunderWaitTime = lightning->maxThunderWaitTime = 0.1f;
    lightning->actions.actions = {Step(go, "LightningWait"), Step(go, "LightningStrike"), Step(go, "ThunderWait"),
                                  Step(go, "FinishedSequence")};
    auto* amount = At("Amount")->AddComponent<Interpolation>();
    amount->interpAmount = 0.7f;
    lightning->interp = amount;
    auto* sea = At("SeaMesh")->AddComponent<eng::MeshRenderer>();
    sea->SetSharedMaterial(std::make_shared<eng::Material>());
    lightning->waterRenderer = sea;

    // Counts the frames where the flash goes from stopped to playing. Starting from the current
    // state keeps a flash already under way out of the count.
    auto strikes = [&](float seconds) {
        int count = 0;
        bool was = flash->isPlaying();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames();
            if (flash->isPlaying() && !was) ++count;
            was = flash->isPlaying();
        }
        return count;
    };
    // A run lasts about half a second: three seconds hold several runs.
    EXPECT_GE(strikes(3.0f), 4);
    // The interpolation's amount arrives in the sea's shared material as "_Lightning".
    EXPECT_FLOAT_EQ(sea->sharedMaterial()->GetFloat("_Lightning"), 0.7f);

    lightning->Disable();
    Seconds(0.5f);  // the run under way ends
    EXPECT_EQ(strikes(3.0f), 0);
    lightning->Enable();
    // One second holds about two runs, so asking for one leaves room for a late start.
    EXPECT_GE(strikes(1.0f), 1);
}
