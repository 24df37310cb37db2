// The finale's director: the crows' release order, their release and melt
// intervals, the star rotator's check, the tower set-up and the stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/finale/CrowFinale.h"
#include "game/finale/FinaleCinematicLogic.h"
#include "game/movers/AutoInterp.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/puzzles/ToggleSet.h"
#include "game/scene/GameScene.h"
#include "FinaleFixture.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using State = CrowFinale::AnimState;

FinaleCinematicLogic* Director() { return GameObject::Create("Director")->AddComponent<FinaleCinematicLogic>(); }

std::vector<std::string> Names(const std::vector<eng::Ref<CrowFinale>>& crows) {
    std::vector<std::string> out;
    for (const auto& crow : crows) out.push_back(crow->objectName());
    return out;
}

// Crows are sorted by height, then the chosen first crow changes places with whichever stands in
// front. It is a swap and not a shift, so HighA drops from first to last while the crows between
// keep their places.
TEST(FinaleCrowOrder, HighestFirstEqualHeightsInSceneOrderFirstCrowSwappedToTheFront) {
    FinaleFixture::Crow("HighA", {0.0f, 3.0f, 0.0f});
    FinaleFixture::Crow("Mid", {1.0f, 2.0f, 0.0f});
    FinaleFixture::Crow("HighB", {2.0f, 3.0f, 0.0f});
    CrowFinale* low = FinaleFixture::Crow("Low", {3.0f, 1.0f, 0.0f});
    FinaleFixture::Crow("HighC", {4.0f, 3.0f, 0.0f});
    FinaleCinematicLogic* director = Director();
    director->firstCrow = low;
    // The director builds its list when frames run, so the crows and firstCrow have to be in place
    // before this.
    FinaleFixture::Frames(1);
    // By height: HighA HighB HighC Mid Low; Low and HighA trade places.
    EXPECT_EQ(Names(director->crows), (std::vector<std::string>{"Low", "HighB", "HighC", "Mid", "HighA"}));
    for (const auto& crow : director->crows) EXPECT_FALSE(crow->BodyRenderer()->enabled()) << crow->objectName();
}

TEST(FinaleCrowOrder, ALargeCrowdAtOneHeightKeepsSceneOrder) {
    // Enough crows that a sort which does not keep equal elements in place would reorder them.
    std::vector<std::string> expected;
    // Every third crow, from 0 to 39, stands at height 2, which makes 14 high crows and 26 low
    // ones, mixed in scene order.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Crow" + std::to_string(i);
        FinaleFixture::Crow(name, {float(i), i % 3 == 0 ? 2.0f : 1.0f, 0.0f});
    }
    // Builds the expected order in two passes, the high crows and then the low ones, each in the
    // order they were created.
    for (int height : {2, 1})
        for (int i = 0; i < 40; ++i)
            if ((i % 3 == 0) == (height == 2)) expected.push_back("Crow" + std::to_string(i));
    FinaleCinematicLogic* director = Director();
    // Crow0 already comes first by height and scene order, so the swap changes nothing and the
    // result shows the sort alone.
    director->firstCrow = eng::GameObject::Find("Crow0")->GetComponent<CrowFinale>();
    FinaleFixture::Frames(1);
    EXPECT_EQ(Names(director->crows), expected);
}

TEST(FinaleCrowOrder, AFirstCrowOutsideTheCrowdOrABodilessCrowIsReportedAndTheRestStillGo) {
    eng::LogCapture log;
    FinaleFixture::Crow("High", {0.0f, 3.0f, 0.0f});
    CrowFinale* stray = FinaleFixture::Crow("Stray", {0.0f, 9.0f, 0.0f});
    // The stray stands highest of all but is inactive, so it is missing from the list. Naming it
    // as first crow must then leave the height order without a swap.
    stray->gameObject()->SetActive(false);
    GameObject* bodiless = GameObject::Create("Bodiless");
    bodiless->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    bodiless->AddComponent<CrowFinale>();
    FinaleFixture::Crow("Low", {0.0f, 0.5f, 0.0f});
    FinaleCinematicLogic* director = Director();
    director->firstCrow = stray;
    FinaleFixture::Frames(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is not one of the scene's crows"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no renderer under its animSystem"));
    EXPECT_EQ(Names(director->crows), (std::vector<std::string>{"High", "Bodiless", "Low"}));
    director->StartCrowsWalking();
    // The third crow goes after waits of 1.6 and 1.28 seconds, 2.88 in total, so four seconds also
    // leave it time to start moving. It comes behind the bodiless one, which shows that the series
    // does not stop there.
    FinaleFixture::Frames(64 * 4);
    EXPECT_TRUE(director->crows[2]->BodyRenderer()->enabled());
    EXPECT_NE(director->crows[2]->_prevState, State::Idle);
}

// One row of the interval table. Entry i is the wait that follows the start of crow i, so the
// number of entries also sets how many crows are made.
struct SeriesCase {
    const char* name;
    bool release;
    std::vector<float> waits;
};

class FinaleCrowSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(FinaleCrowSeries, WaitsShrinkFromTwoToTheirFloor) {
    const SeriesCase& c = GetParam();
    std::vector<CrowFinale*> crows;
    for (std::size_t i = 0; i < c.waits.size(); ++i)
        crows.push_back(FinaleFixture::Crow("Crow" + std::to_string(i), {float(i), 10.0f - float(i), 0.0f}));
    FinaleCinematicLogic* director = Director();
    director->firstCrow = crows[0];
    FinaleFixture::Frames(1);
    // A released crow is known by its body becoming visible, a melting one by its state changing
    // to None.
    auto started = [&](CrowFinale* crow) {
        return c.release ? crow->BodyRenderer()->enabled() : crow->_animState == State::None;
    };
    c.release ? director->StartCrowsWalking() : director->StartCrowsMelting();
    std::vector<float> waits, times;
    for (CrowFinale* crow : crows) {
        ASSERT_TRUE(FinaleFixture::RunUntil([&] { return started(crow); })) << crow->objectName();
        // Read as the crow starts, when the delay has already been shortened for the next one.
        // Both series use the same field, although its name speaks of melting.
        waits.push_back(director->meltDelay);
        times.push_back(eng::Time::time());
    }
    for (std::size_t i = 0; i < c.waits.size(); ++i) {
        EXPECT_NEAR(waits[i], c.waits[i], 1e-4f) << "wait " << i + 1;
        // The gap before crow i is the wait recorded with crow i - 1, so the first crow has
        // nothing to compare. Starts fall on whole frames, hence the allowance of two of them,
        // about 0.03 seconds.
        if (i > 0) {
            EXPECT_NEAR(times[i] - times[i - 1], c.waits[i - 1], 2.0f * FinaleFixture::kFrame) << "gap " << i;
        }
    }
}

// Release multiplies the wait by 0.8 and melt by 0.75, both from 2: 2 x 0.8 = 1.6, then 1.28, and
// 2 x 0.75 = 1.5, then 1.125. The repeated last value in each row shows where the shrinking stops,
// at about 0.172 and 0.200.
INSTANTIATE_TEST_SUITE_P(
    Table, FinaleCrowSeries,
    ::testing::Values(SeriesCase{"Release", true,
                                 {1.6f, 1.28f, 1.024f, 0.8192f, 0.65536f, 0.524288f, 0.4194304f, 0.33554432f,
                                  0.268435456f, 0.2147483648f, 0.1717987f, 0.1717987f}},
                      SeriesCase{"Melt", false,
                                 {1.5f, 1.125f, 0.84375f, 0.6328125f, 0.4746094f, 0.3559570f, 0.2669678f,
                                  0.2002258f, 0.2002258f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StarCase {
    const char* name;
    float angle;
    bool fires;
};

class FinaleStarCheck : public ::testing::TestWithParam<StarCase> {};

// Angles count modulo a full turn: 540.5 is 360 + 180.5, half a degree off, and fires, while 181
// is exactly one degree off and does not, so the limit itself is excluded.
TEST_P(FinaleStarCheck, FiresOnceWithinADegreeOfHalfATurn) {
    const StarCase& c = GetParam();
    FinaleCinematicLogic* director = Director();
    GameObject* star = GameObject::Create("StarRotator");
    auto* rotator = star->AddComponent<Rotatable>();
    director->starRotator = rotator;
    CrowFinale* witness = FinaleFixture::Crow("Witness", {0.0f, 0.0f, 0.0f});
    director->firstCrow = witness;
    auto* post = GameObject::Create("PostStar")->AddComponent<TriggerableActionSequence>();
    // The sequence makes the witness start its move into the centre, so that flag tells whether
    // the sequence ran.
    post->actions.actions = {FinaleFixture::Step(witness->gameObject(), "CrowFinale", "MoveIntoCentre")};
    director->postStarSequence = post;
    FinaleFixture::Frames(1);
    // Applied after the first frame, so the director has started with the star upright and meets
    // the new angle in its running check.
    rotator->ApplyAngle(c.angle);
    FinaleFixture::Frames(2);
    EXPECT_EQ(witness->_moveIntoCentre, c.fires);
    // Firing also takes the star out of the player's hands; in the cases that do not fire it must
    // stay draggable.
    EXPECT_EQ(rotator->dragEnabled, !c.fires);
}

INSTANTIATE_TEST_SUITE_P(Table, FinaleStarCheck,
                         ::testing::Values(StarCase{"HalfADegreeShort", 179.5f, true},
                                           StarCase{"ATurnAndAHalfAndABit", 540.5f, true},
                                           StarCase{"ADegreeOver", 181.0f, false},
                                           StarCase{"Upright", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Tower {
    GameScene* root;
    NavManager* nav;
    Rotatable* rotator;
    ToggleController* toggle;
    ToggleController* totem;
    std::vector<ToggleSet*> sets;
};

// Builds the objects the tower set-up works on and hands them to the director. The sets are stored
// in order of creation: 0 and 1 belong to the toggle, 2 and 3 to the totem toggle, and the tests
// rely on those indices.
Tower MakeTower(FinaleCinematicLogic* director) {
    Tower t;
    t.nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    t.root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    t.root->sceneNavManager = t.nav;
    GameObject* tower = GameObject::Create("Tower");
    t.rotator = tower->AddComponent<Rotatable>();
    auto toggles = [&](const char* name) {
        auto* controller = GameObject::Create(name)->AddComponent<ToggleController>();
        for (int i = 0; i < 2; ++i) {
            GameObject* shown = GameObject::Create(std::string(name) + std::to_string(i));
            auto* set = shown->AddComponent<ToggleSet>();
            // Each set moves its own object, and hiding means sending it 100 units down.
            set->targets = {shown->transform()};
            set->inactivePosition = {0.0f, -100.0f, 0.0f};
            controller->toggleSets.emplace_back(set);
            t.sets.push_back(set);
        }
        return controller;
    };
    t.toggle = toggles("Toggle");
    t.totem = toggles("Totem");
    director->towerRoot = tower->transform();
    director->towerRotator = t.rotator;
    director->toggle = t.toggle;
    director->totemToggle = t.totem;
    return t;
}

// The limit of -50 lies midway between the shown height of 0 and the hidden one of -100, so small
// offsets cannot change the answer.
bool Shown(const ToggleSet* set) { return set->transform()->localPosition().y > -50.0f; }

TEST(FinaleTowerSetup, TurnsTheTowerAndSwapsTheSetsInsideOneReconfiguration) {
    FinaleCinematicLogic* director = Director();
    Tower t = MakeTower(director);
    FinaleFixture::Frames(1);
    // Cleared by hand so that finding it true afterwards can only come from the set-up.
    t.nav->_scanWhenReady = false;
    director->DoPostIdolTowerSetup();
    // A full turn looks the same as no turn, so the angle must read 360 and not wrap to 0. That is
    // what sets it apart from an untouched tower.
    EXPECT_FLOAT_EQ(t.rotator->currentAngle(), 360.0f);
    // A count of zero means that each reconfiguration begun during the set-up was also ended.
    EXPECT_EQ(t.nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(t.nav->_scanWhenReady);
    EXPECT_FALSE(Shown(t.sets[0]));
    EXPECT_TRUE(Shown(t.sets[1]));
    EXPECT_TRUE(Shown(t.sets[2]));
    EXPECT_FALSE(Shown(t.sets[3]));
}

TEST(FinaleTowerSetup, WithoutItsToggleNothingChanges) {
    FinaleCinematicLogic* director = Director();
    Tower t = MakeTower(director);
    // The rotator and the totem toggle are still set, so the checks below show that one missing
    // reference stops the whole set-up and not just its own part. Both totem sets stay shown, as
    // they are before a swap.
    director->toggle = nullptr;
    FinaleFixture::Frames(1);
    t.nav->_scanWhenReady = false;
    director->DoPostIdolTowerSetup();
    EXPECT_FLOAT_EQ(t.rotator->currentAngle(), 0.0f);
    EXPECT_FALSE(t.nav->_scanWhenReady);
    EXPECT_TRUE(Shown(t.sets[2]) && Shown(t.sets[3]));
}

TEST(FinaleStars, FadeInOneEveryHalfSecondAndOutAllAtOnce) {
    FinaleCinematicLogic* director = Director();
    std::vector<AutoInterp*> stars;
    for (int i = 0; i < 3; ++i) {
        stars.push_back(GameObject::Create("Star" + std::to_string(i))->AddComponent<AutoInterp>());
        director->stars.emplace_back(stars.back());
    }
    FinaleFixture::Frames(1);
    // The routine runs up to its first wait inside this call, so star 0 is already fading in
    // before any frame has passed.
    director->StartRoutine(director->FadeStarsIn());
    EXPECT_TRUE(stars[0]->snapping);
    EXPECT_FALSE(stars[1]->snapping);
    FinaleFixture::Frames(33); // just past half a second
    EXPECT_TRUE(stars[1]->snapping);
    EXPECT_FALSE(stars[2]->snapping);
    // This makes 65 frames in all, just past one second, when the third star is due.
    FinaleFixture::Frames(32);
    EXPECT_TRUE(stars[2]->snapping);
    // Fading out is a plain call without waits, so all three stars are checked straight after it
    // with no frame between.
    director->FadeStarsOut();
    for (AutoInterp* star : stars) EXPECT_TRUE(star->reverting) << star->objectName();
}

} // namespace
