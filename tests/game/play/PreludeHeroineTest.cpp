// Prelude's heroine, loaded from the level's file: she walks up the stair
// through the stair states, one clip each, with her drop shadow under her on
// the floors and turned onto the stair's slope while she is on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WalkWorld.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "game/nav/NavBrushComponent.h"
#include "tests/support/DataFolder.h"

namespace {

using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

// Gives null both when the object is missing and when it carries no NavBrushComponent, so the test
// asserts its seven brushes before using them.
NavBrushComponent* Brush(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<NavBrushComponent>() : nullptr;
}

// Equality covers both state and clip, so a change in either one counts as a new phase.
struct Phase {
    State state;
    std::string clip;
    bool operator==(const Phase&) const = default;
};

// Returns the first name in list order that is playing, or an empty string when none is.
std::string PlayingStairClip(const eng::Animation* anim) {
    for (const char* name : {"StairsUpIn", "StairsUpClimb", "StairsUpOut", "StairsDownIn", "StairsDownClimb", "StairsDownOut"})
        if (anim->IsPlaying(name)) return name;
    return "";
}

TEST(PreludeHeroine, SheWalksUpTheStairThroughItsClipsWithHerShadowUnderHer) {
    DataFolder data;
    eng::LogCapture log;
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Prelude Export"));
    WalkWorld::Frames(4);
    auto* her = eng::GameObject::Find("Player")->GetComponent<CharacterLocomotion>();
    ASSERT_NE(her, nullptr);
    DropShadow* shadow = her->shadow();
    ASSERT_NE(shadow, nullptr);
    eng::Animation* anim = her->animSystem.get();
    ASSERT_NE(anim, nullptr);
    NavBrushComponent *start = Brush("Start"), *l1 = Brush("Lower1"), *l2 = Brush("Lower2"), *l3 = Brush("Lower3"),
                      *l4 = Brush("Lower4"), *stair = Brush("Stair"), *top = Brush("Upper1");
    ASSERT_TRUE(start && l1 && l2 && l3 && l4 && stair && top);
    // These are the links the climb depends on; a break in the graph stops the test here instead
    // of showing up as a walk that never arrives.
    ASSERT_TRUE(l4->IsConnectedToBrush(stair));
    ASSERT_TRUE(stair->IsConnectedToBrush(top));
    const Vector3 forward = eng::Camera::main()->transform()->forward();

    her->AddMoveRequest(WalkWorld::Route({start, l1, l2, l3, l4, stair, top}));
    std::vector<Phase> stairPhases;
    // The flags work in opposite ways: one bad walking frame clears shadowOnFloor for good, while
    // a single aligned stair frame is enough to set shadowOnSlope.
    bool shadowOnFloor = true, shadowOnSlope = false;
    // Waits for the idle state as well as the top brush, so phases played after she reaches that
    // brush are still recorded. The 600-frame cap makes a stuck walk fail below instead of looping
    // forever.
    for (int i = 0; i < 600 && !(her->lastValidBrush() == top && her->locoState() == State::LocoIdle); ++i) {
        WalkWorld::Frame();
        const State s = her->locoState();
        // Relies on the stair states holding the values 10 to 15; renumbering the enum would
        // misfile frames.
        const bool onStairs = static_cast<int>(s) >= 10 && static_cast<int>(s) <= 15;
        if (onStairs) {
            // The frame a phase's clip has ended in plays none.
            const Phase p{s, PlayingStairClip(anim)};
            // A clip lasting many frames adds one entry, and frames without a clip add none.
            if (!p.clip.empty() && (stairPhases.empty() || !(stairPhases.back() == p))) stairPhases.push_back(p);
            // The shadow lies in the slope's plane, turned with her.
            if (glm::dot(shadow->transform()->up(), stair->transform()->up()) > 0.999f) shadowOnSlope = true;
        } else if (s == State::LocoWalk) {
            // Walking the floors: at her feet, toward the camera, lying flat.
            const Vector3 feet = her->transform()->position() - 0.3f * forward;
            // A dot product of 0.999 between unit vectors allows a tilt of about 2.6 degrees.
            if (glm::length(shadow->transform()->position() - feet) > 1e-3f ||
                glm::dot(shadow->transform()->up(), Vector3(0, 1, 0)) < 0.999f)
                shadowOnFloor = false;
        }
    }
    EXPECT_EQ(her->lastValidBrush(), top);
    // A climb clip seen on the way would add a third entry and fail the size check.
    const std::vector<Phase> expected = {{State::LocoStartStairsUp, "StairsUpIn"}, {State::LocoEndStairsUp, "StairsUpOut"}};
    std::string seen;
    for (const Phase& p : stairPhases) seen += std::to_string(static_cast<int>(p.state)) + ":" + p.clip + " ";
    // Must stop the test on a mismatch, because the loop below indexes stairPhases by the expected
    // size.
    ASSERT_EQ(stairPhases.size(), expected.size()) << seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stairPhases[i].state, expected[i].state) << i;
        EXPECT_EQ(stairPhases[i].clip, expected[i].clip) << i;
    }
    EXPECT_TRUE(shadowOnFloor);
    EXPECT_TRUE(shadowOnSlope);
    for (const eng::Color& c : shadow->colors()) EXPECT_GT(c.a, 0.5f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

} // namespace
