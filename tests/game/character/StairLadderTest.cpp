// The clip-timed phases: stairs taken one brush per clip pass in order, the
// stair position, the disconnection check at half the clip, the ladder
// turn-aside, and phases whose clip is missing timed by the walk pace.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "WalkWorld.h"

namespace {

using eng::Vector3;
using State = BaseLocomotion::LocomotionState;
using Type = NavBrushComponent::Type;

// A flight tilted 45 degrees about z: its ends lie half a unit out and half a unit up or down.
const std::vector<Vector3> kFlight = {{0.7071068f, 0.0f, 0.0f}, {-0.7071068f, 0.0f, 0.0f}};
const Vector3 kTilt{0.0f, 0.0f, 45.0f};
// An upright flight rising half a unit eastward, its walking surface facing up the slope.
const std::vector<Vector3> kRise = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
const Vector3 kRiseNormal{-0.7071068f, 0.7071068f, 0.0f};
const std::vector<Vector3> kEastWest = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};

constexpr float kClipLength = 0.25f; // 16 frames of 1/64 s

// A row: floor A, three flights S1 S2 S3 rising east, landing T.
class StairTest : public ::testing::Test {
protected:
    void Build(bool withStairClips = true) {
        a = world.Tile("A", {0, 0, 0}, Type::Flat, {}, kEastWest);
        s1 = world.Tile("S1", {1, 0.5f, 0}, Type::Stairs, {}, kRise);
        s2 = world.Tile("S2", {2, 1.5f, 0}, Type::Stairs, {}, kRise);
        s3 = world.Tile("S3", {3, 2.5f, 0}, Type::Stairs, {}, kRise);
        t = world.Tile("T", {4, 3, 0}, Type::Flat, {}, kEastWest);
        for (NavBrushComponent* s : {s1, s2, s3}) s->normal = kRiseNormal;
        her = world.Heroine({0, 0, 0});
        anim = her->gameObject()->AddComponent<eng::Animation>();
        for (const char* name : {"Idle", "Walk", "StairsUpIdle", "StairsDownIdle"}) anim->AddClip(WalkWorld::Clip(name, 1.0f, true));
        if (withStairClips)
            for (const char* name : {"StairsUpIn", "StairsUpClimb", "StairsUpOut", "StairsDownIn", "StairsDownClimb",
                                     "StairsDownOut"})
                anim->AddClip(WalkWorld::Clip(name, kClipLength, false));
        her->animatedObject = her->gameObject();
        world.Settle();
    }

    struct Phase {
        State state;
        std::string clip;    // the stair clip playing when the state began
        int frames = 0;      // frames spent in the state
        std::string arrival; // last valid brush when it ended
    };
    std::string PlayingStairClip() const {
        for (const char* name : {"StairsUpIn", "StairsUpClimb", "StairsUpOut", "StairsDownIn", "StairsDownClimb",
                                 "StairsDownOut"})
            if (anim->IsPlaying(name)) return name;
        return "";
    }
    // Walks the route and records the states she passes through, one entry
    // per brush reached (a middle state spans several brushes).
    std::vector<Phase> Walk(std::vector<NavBrushComponent*> route, std::vector<std::string>* arrivals) {
        her->AddMoveRequest(WalkWorld::Route(std::move(route)));
        std::vector<Phase> out;
        NavBrushComponent* at = her->lastValidBrush();
        for (int i = 0; i < 600; ++i) {
            WalkWorld::Frame();
            const State s = her->locoState();
            if (out.empty() || out.back().state != s) out.push_back({s, PlayingStairClip(), 0, ""});
            ++out.back().frames;
            if (her->lastValidBrush() != at) {
                at = her->lastValidBrush();
                arrivals->push_back(at->objectName());
            }
            if (s == State::LocoIdle && her->lastValidBrush() == her->targetBrush() && i > 4) break;
        }
        return out;
    }

    WalkWorld world;
    NavBrushComponent *a = nullptr, *s1 = nullptr, *s2 = nullptr, *s3 = nullptr, *t = nullptr;
    CharacterLocomotion* her = nullptr;
    eng::Animation* anim = nullptr;
};

TEST_F(StairTest, SheTakesAFlightUpAndDownOneBrushPerClipPassInOrder) {
    Build();
    struct Leg {
        std::vector<NavBrushComponent*> route;
        std::vector<State> states;
        std::vector<std::string> clips, arrivals;
    };
    const std::vector<Leg> legs = {
        {{a, s1, s2, s3, t},
         {State::LocoStartStairsUp, State::LocoStairsUp, State::LocoEndStairsUp, State::LocoIdle},
         {"StairsUpIn", "StairsUpClimb", "StairsUpOut", ""},
         {"S1", "S2", "S3", "T"}},
        {{t, s3, s2, s1, a},
         {State::LocoStartStairsDown, State::LocoStairsDown, State::LocoEndStairsDown, State::LocoIdle},
         {"StairsDownIn", "StairsDownClimb", "StairsDownOut", ""},
         {"S3", "S2", "S1", "A"}},
    };
    for (const Leg& leg : legs) {
        std::vector<std::string> arrivals;
        const std::vector<Phase> phases = Walk(leg.route, &arrivals);
        EXPECT_EQ(arrivals, leg.arrivals);
        std::vector<State> states;
        std::vector<std::string> clips;
        for (const Phase& p : phases) {
            if (p.state == State::LocoIdle && states.empty()) continue; // the frame before the route is taken
            states.push_back(p.state);
            clips.push_back(p.clip);
        }
        EXPECT_EQ(states, leg.states);
        EXPECT_EQ(clips, leg.clips);
        // Each flight brush takes a whole clip pass: the middle state spans
        // two of them (restarted at the end of the first).
        for (const Phase& p : phases) {
            if (p.state == State::LocoStartStairsUp || p.state == State::LocoEndStairsUp ||
                p.state == State::LocoStartStairsDown || p.state == State::LocoEndStairsDown)
                EXPECT_GE(p.frames, 16) << static_cast<int>(p.state);
            if (p.state == State::LocoStairsUp || p.state == State::LocoStairsDown) EXPECT_GE(p.frames, 32);
        }
    }
    EXPECT_EQ(her->lastValidBrush(), a);
}

TEST_F(StairTest, AMissingStairClipIsLoggedOnceAndThePhaseLastsAWalkStep) {
    eng::LogCapture log;
    Build(false);
    std::vector<std::string> arrivals;
    const std::vector<Phase> phases = Walk({a, s1, s2, s3, t}, &arrivals);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"S1", "S2", "S3", "T"}));
    // A third of a second a brush (22 frames of 1/64 s), not a frame.
    for (const Phase& p : phases)
        if (p.state == State::LocoStartStairsUp || p.state == State::LocoEndStairsUp) EXPECT_GE(p.frames, 21);
    std::size_t missingClimb = 0;
    for (const std::string& m : log.Messages(eng::LogLevel::Error))
        missingClimb += m.find("StairsUpClimb") != std::string::npos;
    EXPECT_EQ(missingClimb, 1u);
}

// ---- the base handlers on a counting walker ----------------------------------------------------------

class ClimbHandlerTest : public ::testing::Test {
protected:
    TestWalker* MakeWalker() {
        walker = world.Walker("Walker", {0, 0, 0});
        anim = walker->gameObject()->AddComponent<eng::Animation>();
        walker->animSystem = anim;
        return walker;
    }
    WalkWorld world;
    TestWalker* walker = nullptr;
    eng::Animation* anim = nullptr;
};

TEST_F(ClimbHandlerTest, ABrokenStairJoinSendsHerBackBeforeHalfTheClipAndOnFromHalfOn) {
    struct Case {
        float normalisedTime;
        bool back;
    };
    for (const Case c : {Case{0.49f, true}, Case{0.5f, false}}) {
        WalkWorld fresh;
        NavBrushComponent* a = fresh.Tile("A", {0, 0, 0}, Type::Flat, {}, kEastWest);
        NavBrushComponent* s = fresh.Tile("S", {1, 0.5f, 0}, Type::Stairs, kTilt, kFlight);
        auto* w = fresh.Walker("Walker", {0, 0, 0});
        auto* player = w->gameObject()->AddComponent<eng::Animation>();
        player->AddClip(WalkWorld::Clip("StairsUpIn", 1.0f, false));
        w->animSystem = player;
        fresh.Settle();
        w->SetLocomotionNodes(a, s);
        w->SetLocoState(State::LocoStartStairsUp);
        w->UpdateStates();
        ASSERT_TRUE(player->IsPlaying("StairsUpIn"));
        // The stairs move away: the pair no longer joins.
        s->transform()->SetPosition({1, 0.5f, 5});
        WalkWorld::Frame();
        player->GetState("StairsUpIn")->SetNormalizedTime(c.normalisedTime);
        w->UpdateStates();
        EXPECT_EQ(w->stops, c.back ? 1 : 0) << c.normalisedTime;
        EXPECT_EQ(w->increments, c.back ? 0 : 1) << c.normalisedTime;
        if (c.back) EXPECT_EQ(w->targetBrush(), a);
        else EXPECT_EQ(w->interpT, 0.0f);
    }
}

TEST_F(ClimbHandlerTest, TheStairPositionKeepsAProjectionUpToRootTenthAndOtherwiseAsksTheJoin) {
    // The camera looks down at 45 degrees, so a target h higher moves the
    // projection h * sqrt(2) along the view toward the camera.
    struct Case {
        const char* name;
        float rise;
        float gap; // how far apart along the view the joining boundaries lie
        enum { Projection, LastValid, OneFurther } expect;
    };
    const std::vector<Case> cases = {
        {"at sqrt(0.1)", std::sqrt(0.05f), 0.0f, Case::Projection},
        {"beyond, touching in the world", 0.3f, 0.0f, Case::LastValid},
        {"beyond, joined only on screen", 0.3f, 0.6f, Case::OneFurther},
    };
    for (const Case& c : cases) {
        WalkWorld fresh;
        const Vector3 view = fresh.camera->transform()->forward();
        NavBrushComponent* last = fresh.Tile("L", {0, 0, 0}, Type::Stairs, {}, {{0.5f, 0.0f, 0.0f}});
        last->normal = kRiseNormal;
        NavBrushComponent* target =
            fresh.Tile("T", {1.0f, c.rise, 0}, Type::Flat, {}, {Vector3(-0.5f, -c.rise, 0.0f) + view * c.gap});
        auto* w = fresh.Walker("Walker", {0, 0, 0});
        fresh.Settle();
        ASSERT_NO_THROW(w->SetLocomotionNodes(last, target)) << c.name;
        const Vector3 lastPos = last->transform()->position();
        const Vector3 p =
            w->CalculateMagicPlayerProjection(lastPos, lastPos, target->transform()->position(), w->characterUp());
        if (c.expect == Case::Projection) ASSERT_NEAR(glm::dot(p - lastPos, p - lastPos), 0.1f, 1e-6f);
        const Vector3 got = w->GetStairPosition();
        switch (c.expect) {
        case Case::Projection: EXPECT_LT(glm::length(got - p), 1e-6f) << c.name; break;
        case Case::LastValid: EXPECT_EQ(got, lastPos) << c.name; break;
        case Case::OneFurther:
            EXPECT_LT(glm::length(got - (p + eng::math::Normalized(p - lastPos))), 1e-5f) << c.name;
            break;
        }
    }
}

TEST_F(ClimbHandlerTest, OntoALadderSheFacesExactlyAwayFromSheTurnsAsideInsteadOfThroughZero) {
    NavBrushComponent* a = world.Tile("A", {0, 0, 0}, Type::Flat, {}, kEastWest);
    NavBrushComponent* l = world.Tile("L", {1, 0.5f, 0}, Type::Ladder, {}, kRise);
    l->normal = {-1.0f, 0.0f, 0.0f};
    MakeWalker();
    world.Settle();
    walker->SetLocomotionNodes(a, l);
    // The inward normal of the ladder is +x; she faces -x.
    walker->currentDir = {-1.0f, 0.0f, 0.0f};
    walker->SetLocoState(State::LocoStartLadder);
    walker->prevState = State::LocoIdle;
    for (int i = 0; i < 30; ++i) {
        WalkWorld::Frame();
        walker->UpdateStates();
        walker->prevState = walker->locoState();
        ASSERT_NEAR(glm::length(walker->currentDir), 1.0f, 1e-4f) << i;
        if (i == 0) EXPECT_GT(std::fabs(walker->currentDir.z), 0.1f);
    }
    EXPECT_GT(walker->currentDir.x, 0.9f);
    EXPECT_EQ(walker->prevUpDownDir, BaseLocomotion::UpDownState::Up);
}

TEST_F(ClimbHandlerTest, AMiddleLadderStepRestartsItsClipOnlyWhileBothBrushesOfTheNextPairAreSteep) {
    NavBrushComponent* l1 = world.Tile("L1", {1, 0.5f, 0}, Type::Ladder, {}, kRise);
    NavBrushComponent* l2 = world.Tile("L2", {2, 1.5f, 0}, Type::Ladder, {}, kRise);
    NavBrushComponent* l3 = world.Tile("L3", {3, 2.5f, 0}, Type::Ladder, {}, kRise);
    NavBrushComponent* l4 = world.Tile("L4", {4, 3.5f, 0}, Type::Ladder, {}, kRise);
    for (NavBrushComponent* l : {l1, l2, l3}) l->normal = {-1.0f, 0.0f, 0.0f};
    // Local normal y of exactly 0.3 is not steep.
    l4->normal = {-0.9539392f, 0.3f, 0.0f};
    MakeWalker();
    anim->AddClip(WalkWorld::Clip("LadderUpClimb", kClipLength, false));
    world.Settle();
    std::vector<std::pair<NavBrushComponent*, NavBrushComponent*>> next = {{l2, l3}, {l3, l4}};
    walker->onIncrement = [&] {
        if (walker->increments > static_cast<int>(next.size())) return;
        const auto& p = next[static_cast<std::size_t>(walker->increments - 1)];
        walker->SetLocomotionNodes(p.first, p.second);
    };
    walker->SetLocomotionNodes(l1, l2);
    walker->SetLocoState(State::LocoLadder);
    walker->prevState = State::LocoIdleLadder;
    std::vector<bool> playingAfterIncrement;
    for (int i = 0; i < 80 && walker->increments < 2; ++i) {
        const int before = walker->increments;
        WalkWorld::Frame();
        walker->UpdateStates();
        walker->prevState = walker->locoState();
        if (walker->increments != before) playingAfterIncrement.push_back(anim->IsPlaying("LadderUpClimb"));
    }
    // (L2, L3): both steep, the climb goes on; (L3, L4): L4's normal y is 0.3, the climb ends.
    EXPECT_EQ(playingAfterIncrement, (std::vector<bool>{true, false}));
}

TEST_F(ClimbHandlerTest, TheBaseStairsIdleTakesTheSuffixAfterEitherClipName) {
    NavBrushComponent* s = world.Tile("S", {1, 0.5f, 0}, Type::Stairs, {}, kRise);
    MakeWalker();
    for (const char* name : {"StairsUpIdleSad", "StairsDownIdleSad"}) anim->AddClip(WalkWorld::Clip(name, 1.0f, true));
    world.Settle();
    walker->SetLocomotionNodes(s, Vector3(1, 0, 0));
    walker->animSuffix = "Sad";
    for (auto [dir, clip] : {std::pair{BaseLocomotion::UpDownState::Up, "StairsUpIdleSad"},
                             std::pair{BaseLocomotion::UpDownState::Down, "StairsDownIdleSad"}}) {
        walker->prevUpDownDir = dir;
        walker->UpdateStairsIdle();
        EXPECT_TRUE(anim->IsPlaying(clip)) << clip;
    }
}

} // namespace
