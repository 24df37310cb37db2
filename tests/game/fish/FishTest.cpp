// Ambient fish: the wall push along a fish's forward ray, the push of the
// fish ahead, the seeded speed spread, circling, and what a pond does when
// it is moved or set inactive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "game/fish/FishController.h"
#include "game/fish/FishPond.h"
#include "game/fish/FishPondWall.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// One sixty-fourth of a second is exact in binary, so 64 frames add up to exactly one second with
// no rounding drift. The circling test needs that for its one-second check.
constexpr float kFrame = 1.0f / 64.0f;

void Frames(int n) { eng::World::Get().RunFrames(n, kFrame); }

// The parent is set before the pose, so position and forward are given in world space even when
// the fish hangs under a pond. The controller is added last, once the object already stands where
// the test wants it.
FishController* MakeFish(const std::string& name, Vector3 position, Vector3 forward, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(eng::math::LookRotation(forward));
    return go->AddComponent<FishController>();
}

// A wall through the origin facing +z (into the water), `width` wide.
FishPondWall* MakeWall(float width, bool convex, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create("Wall");
    if (parent) go->transform()->SetParent(parent->transform());
    auto* wall = go->AddComponent<FishPondWall>();
    wall->size = {width, 1.0f};
    wall->hasConvexCorners = convex;
    // The wall cases call WallPush without running a frame, so the plane has to be worked out
    // here, after the size is set and the object has its parent. A frame would refresh it too, as
    // the moved pond test below shows.
    wall->UpdatePlane();
    return wall;
}

// One row of the wall table: where the fish stands, where it looks, and the push expected from a
// wall at the origin. The text in what is printed when a check fails, since the rows share one
// test body.
struct WallCase {
    const char* what;
    Vector3 position;
    Vector3 forward;
    float width;
    bool convex;
    float push; // along the wall's normal, before weighting
};

class WallPushTest : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallPushTest, PushesAlongTheNormalByNearnessAndAngle) {
    const WallCase& c = GetParam();
    FishPondWall* wall = MakeWall(c.width, c.convex);
    FishController* fish = MakeFish("Fish", c.position, c.forward);
    // WallPush is called directly, with no frame run, so the fish is still exactly at the table's
    // position and heading. The wall is not rotated and its normal is +z, which is why x and y can
    // be compared with exact zero while z gets a tolerance.
    const Vector3 push = fish->WallPush(*wall);
    EXPECT_NEAR(push.z, c.push, 1e-5f) << c.what;
    EXPECT_EQ(push.x, 0.0f) << c.what;
    EXPECT_EQ(push.y, 0.0f) << c.what;
}

// Sine and cosine of 45 degrees, so {kDiag, 0, -kDiag} has length one.
const float kDiag = std::sqrt(0.5f);

// The expected values fit (2 / d - 1) * (0.9 * cos + 0.1), with d the straight distance to the
// plane and cos taken between the ray and the wall. Head-on at 1 gives 2 / 1 - 1 = 1, at 0.5 it
// gives 3, at 2 it gives 0. At 45 degrees d is still 1, so the push is about 0.736. A plain wall
// counts to half its width plus one, so width 4 ends at x = 3. A convex wall of width 2 ends at x
// = 1, holds full push to 1.2 and fades to nothing at 1.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallPushTest,
    ::testing::Values(
        WallCase{"head-on one unit away", {0, 0, 1}, {0, 0, -1}, 4, false, 1.0f},
        WallCase{"head-on half a unit away", {0, 0, 0.5f}, {0, 0, -1}, 4, false, 3.0f},
        WallCase{"head-on at the avoid distance", {0, 0, 2}, {0, 0, -1}, 4, false, 0.0f},
        WallCase{"head-on beyond the avoid distance", {0, 0, 3}, {0, 0, -1}, 4, false, 0.0f},
        WallCase{"at 45 degrees one unit away", {0, 0, 1}, {kDiag, 0, -kDiag}, 4, false, kDiag * 0.9f + 0.1f},
        WallCase{"parallel: the ray never meets the wall", {0, 0, 1}, {1, 0, 0}, 4, false, 0.0f},
        WallCase{"swimming away: the wall is behind the ray", {0, 0, 1}, {0, 0, 1}, 4, false, 0.0f},
        WallCase{"behind the wall", {0, 0, -1}, {0, 0, 1}, 4, false, 0.0f},
        WallCase{"beside the wall, past its end plus one", {3.1f, 0, 1}, {0, 0, -1}, 4, false, 0.0f},
        WallCase{"past the end but within one", {2.9f, 0, 1}, {0, 0, -1}, 4, false, 1.0f},
        WallCase{"convex: within 0.2 past the end", {1.1f, 0, 1}, {0, 0, -1}, 2, true, 1.0f},
        WallCase{"convex: fading half way", {1.3f, 0, 1}, {0, 0, -1}, 2, true, 0.5f},
        WallCase{"convex: gone 0.4 past the end", {1.5f, 0, 1}, {0, 0, -1}, 2, true, 0.0f},
        WallCase{"not convex: full past the end", {1.5f, 0, 1}, {0, 0, -1}, 2, false, 1.0f}));

TEST(FishWall, AWallTurnsTheCirclingToFollowIt) {
    FishPondWall* wall = MakeWall(4, false);
    FishController* left = MakeFish("Left", {0, 0, 1}, {-kDiag, 0, -kDiag});
    FishController* right = MakeFish("Right", {0, 0, 1}, {kDiag, 0, -kDiag});
    // Each fish starts with the opposite of the expected value, so the check fails if WallPush
    // leaves the flag alone. Clockwise runs from -z through -x to +z, so the fish heading left
    // swings along the wall and away from it; the one heading right needs the other sense.
    left->circleClockwise = false;
    right->circleClockwise = true;
    left->WallPush(*wall);
    right->WallPush(*wall);
    EXPECT_TRUE(left->circleClockwise);
    EXPECT_FALSE(right->circleClockwise);

    // Out of range the circling is left as it was.
    FishController* far = MakeFish("Far", {0, 0, 5}, {-kDiag, 0, -kDiag});
    // Five units is beyond the avoid distance of 2, and the slanted ray meets the plane at x = -5,
    // well past the wall's end. No push means no change to the flag either.
    far->circleClockwise = false;
    far->WallPush(*wall);
    EXPECT_FALSE(far->circleClockwise);
}

// One row for the fish-ahead table. The expected term is compared in x and z within a tolerance,
// while y must be exactly zero in each row.
struct FishCase {
    const char* what;
    Vector3 otherPos;
    Vector3 otherHeading;
    Vector3 term;
};

class FishTermTest : public ::testing::TestWithParam<FishCase> {};

// This fish stands at the origin heading +x; the other's lead point is half a unit along its heading.
TEST_P(FishTermTest, TheFishAheadPushesAwayFromItsLeadPoint) {
    const FishCase& c = GetParam();
    GameObject* pondObject = GameObject::Create("Pond");
    auto* pond = pondObject->AddComponent<FishPond>();
    FishController* own = MakeFish("Own", {0, 0, 0}, {1, 0, 0}, pondObject);
    FishController* other = MakeFish("Other", c.otherPos, c.otherHeading, pondObject);
    // No frame runs in this test, so the pond's start is called by hand once both fish are its
    // children. It gathers the fish, and the count of two guards the checks below against an empty
    // pond, which would give no push at all.
    pond->Start();
    ASSERT_EQ(pond->fish().size(), 2u);
    // The pond link, last position and heading are filled in by hand, because the fish have not
    // been through a frame that would set them. The term then depends on the table's numbers
    // alone.
    for (FishController* f : {own, other}) f->_pond = pond;
    own->_lastPos = {0, 0, 0};
    own->_heading = {1, 0, 0};
    other->_lastPos = c.otherPos;
    other->_heading = c.otherHeading;

    const Vector3 term = own->FishTerm();
    EXPECT_NEAR(term.x, c.term.x, 1e-6f) << c.what;
    EXPECT_EQ(term.y, 0.0f) << c.what;
    EXPECT_NEAR(term.z, c.term.z, 1e-6f) << c.what;
}

// The numbers fit a push of the offset times (1 - distance / 0.5). In the first row the lead point
// is (0.25, 0, -0.5) + 0.5 * (0, 0, 1) = (0.25, 0, 0), the weight is 1 - 0.25 / 0.5 = 0.5, and the
// term is -0.25 * 0.5 = -0.125. The last row puts the lead point on the fish itself, where there
// is no direction to normalize and the term must be zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FishTermTest,
    ::testing::Values(FishCase{"lead point 0.25 ahead: weight 0.5", {0.25f, 0, -0.5f}, {0, 0, 1}, {-0.125f, 0, 0}},
                      FishCase{"lead point 0.5 away: no push", {0.5f, 0, -0.5f}, {0, 0, 1}, {0, 0, 0}},
                      FishCase{"a fish behind never pushes", {-0.25f, 0, -0.5f}, {0, 0, 1}, {0, 0, 0}},
                      FishCase{"heights do not count", {0.25f, 3, -0.5f}, {0, 0, 1}, {-0.125f, 0, 0}},
                      FishCase{"lead point on the fish: no direction", {-0.0f, 0, -0.5f}, {0, 0, 1}, {0, 0, 0}}));

TEST(FishSpeed, EachFishsSpeedIsSpreadOnceFromTheSeededSource) {
    // Runs a whole pond from a fresh world and a given seed and hands back the speeds. It returns
    // plain floats rather than fish, so nothing from one run is used after the next call resets
    // the world.
    auto speeds = [](uint32_t seed) {
        eng::World::Reset();
        eng::Random::Seed(seed);
        GameObject* pondObject = GameObject::Create("Pond");
        pondObject->AddComponent<FishPond>();
        std::vector<FishController*> fish;
        for (int i = 0; i < 4; ++i) {
            fish.push_back(MakeFish("Fish" + std::to_string(i), {i * 10.0f, 0, 0}, {0, 0, 1}, pondObject));
            // The base speed goes in before the first frame, because that frame applies the
            // spread. All fish get the same base, so any difference between them comes from the
            // random source.
            fish.back()->_speed = 2.0f;
        }
        Frames(1);
        std::vector<float> out;
        for (FishController* f : fish) out.push_back(f->_speed);
        Frames(2); // spread once only
        for (std::size_t i = 0; i < fish.size(); ++i) EXPECT_EQ(fish[i]->_speed, out[i]);
        return out;
    };
    // Equal seeds must give bit-equal speeds, so the vectors are compared exactly. The third run
    // shows that the seed really reaches the spread.
    const std::vector<float> a = speeds(11), b = speeds(11), c = speeds(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (float s : a) {
        // The limits are 10 percent either side of the base speed of 2.0.
        EXPECT_GE(s, 1.8f);
        EXPECT_LE(s, 2.2f);
    }
    // Two fish in one run differ, so each draws its own factor instead of sharing one for the
    // pond.
    EXPECT_NE(a[0], a[1]);
}

// With no wall and no other fish in the pond, nothing but circling steers this fish, so its path
// can be worked out in closed form.
TEST(FishCircling, AloneAFishTurnsByItsRateAndSwimsFlatAtItsSpeed) {
    GameObject* pondObject = GameObject::Create("Pond");
    pondObject->AddComponent<FishPond>();
    FishController* fish = MakeFish("Fish", {0, 1.5f, 0}, {0, 0, 1}, pondObject);
    Frames(1);
    // Speed is read after the first frame, when the spread has been applied. That frame already
    // turns and moves the fish, so 1 + 63 frames make up the full second.
    const float speed = fish->_speed;
    Frames(63); // one second
    // Clockwise seen from above: from +z toward +x.
    EXPECT_NEAR(std::atan2(fish->_heading.x, fish->_heading.z) * eng::math::Rad2Deg, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::length(fish->_heading), 1.0f, 1e-5f);
    EXPECT_EQ(fish->_heading.y, 0.0f);
    const Vector3 p = fish->transform()->position();
    EXPECT_EQ(p.y, 1.5f);
    // A chord of a circle of radius speed * 5.73 over 10 degrees.
    EXPECT_NEAR(glm::length(Vector3(p.x, 0, p.z)), 2.0f * speed * 5.7296f * std::sin(5.0f * eng::math::Deg2Rad), 1e-3f);
    EXPECT_NEAR(glm::dot(fish->transform()->forward(), fish->_heading), 1.0f, 1e-5f);
    EXPECT_EQ(fish->_lastPos, p);

    // A second of turning the other way takes the heading from 10 degrees back to 0.
    fish->circleClockwise = false;
    Frames(64);
    EXPECT_NEAR(std::atan2(fish->_heading.x, fish->_heading.z) * eng::math::Rad2Deg, 0.0f, 1e-3f);
}

TEST(FishPondState, AnInactivePondFreezesItsFishAndAMovedPondCarriesItsWalls) {
    GameObject* pondObject = GameObject::Create("Pond");
    pondObject->AddComponent<FishPond>();
    FishPondWall* wall = MakeWall(4, false, pondObject);
    FishController* fish = MakeFish("Fish", {0, 0, 5}, {1, 0, 0}, pondObject);
    Frames(2);

    // The fish is a child of the pond, so it goes inactive along with it. Position and heading are
    // read after the switch and compared after switching back but before another frame, since that
    // frame would move the fish again.
    pondObject->SetActive(false);
    const Vector3 p = fish->transform()->position();
    const Vector3 heading = fish->_heading;
    Frames(10);
    pondObject->SetActive(true);
    EXPECT_EQ(fish->transform()->position(), p);
    EXPECT_EQ(fish->_heading, heading);

    pondObject->transform()->SetPosition({0, 0, 3});
    Frames(1);
    // The wall is a child of the pond and moved with it, and the next frame brought its plane
    // along. With a plane still at the origin the distance here would be 3.
    EXPECT_NEAR(wall->plane().SignedDistance({0, 0, 3}), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(wall->plane().normal, Vector3(0, 0, 1)), 1.0f, 1e-6f);
}

TEST(FishPondState, AFishWithoutAPondSaysSoAndStaysStill) {
    // The capture has to exist before the fish does, so the error is caught whenever in the fish's
    // setup it is logged.
    eng::LogCapture log;
    FishController* fish = MakeFish("Stray", {1, 0, 1}, {0, 0, 1});
    Frames(5);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "FishPond"));
    EXPECT_EQ(fish->transform()->position(), Vector3(1, 0, 1));
}

} // namespace
