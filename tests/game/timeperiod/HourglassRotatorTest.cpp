// The hourglass: where a release settles, that only a landing upside down
// flips the period, and the finger's angular drag about the screen centre.
#include <gtest/gtest.h>

#include "TimeFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/timeperiod/HourglassRotator.h"
#include "game/timeperiod/TimeControl.h"

using eng::GameObject;

namespace {

class HourglassRotatorTest : public TimeFixture {
protected:
    void SetUp() override {
        TimeFixture::SetUp();
        control = At("TimeControl", {0, 0, 0})->AddComponent<TimeControl>();
        GameObject* glass = At("Hourglass", {0, 0, 0});
        Clips(glass, "HourglassFlip", 1.0f);
        hourglass = glass->AddComponent<HourglassRotator>();
        Frames();
    }
    // Releases the hourglass at world z and lets it settle.
    void ReleaseAt(float z) {
        hourglass->transform()->SetEulerAngles({0, 0, z});
        hourglass->Snap();
        FramesUntil([&] { return !hourglass->snapping(); });
    }
    float Z() const {
        const float z = hourglass->transform()->eulerAngles().z;
        return z > 359.0f ? z - 360.0f : z;
    }

    TimeControl* control = nullptr;
    HourglassRotator* hourglass = nullptr;
};

} // namespace

TEST_F(HourglassRotatorTest, ReleaseSnapsToTheNearestHalfTurnHalvesToEven) {
    struct Case { float z, target; } cases[] = {{90, 0}, {91, 180}, {269, 180}, {270, 360}, {0, 0}, {180, 180}};
    for (const Case& c : cases) EXPECT_EQ(HourglassRotator::SnapTarget(c.z), c.target) << c.z;
}

TEST_F(HourglassRotatorTest, OnlyALandingUpsideDownFlipsThePeriod) {
    ASSERT_EQ(hourglass->timeControl.get(), control);
    ReleaseAt(270.0f);  // 360 lands as 0: no flip
    EXPECT_NEAR(Z(), 0.0f, 1e-3f);
    EXPECT_EQ(control->currentTimePeriod, TimeControl::TimePeriod::PAST);
    ReleaseAt(90.0f);
    EXPECT_NEAR(Z(), 0.0f, 1e-3f);
    EXPECT_EQ(control->currentTimePeriod, TimeControl::TimePeriod::PAST);

    ReleaseAt(100.0f);  // lands on 180: shown upright again, the period flips
    EXPECT_NEAR(Z(), 0.0f, 1e-3f);
    EXPECT_EQ(control->currentTimePeriod, TimeControl::TimePeriod::FUTURE);
}

TEST_F(HourglassRotatorTest, TheFirstSampleAfterASnapOnlyRecordsTheSecondTurns) {
    const eng::Vector3 c = eng::Camera::main()->WorldToScreenPoint({0, 0, 0});
    hourglass->Snap();
    hourglass->Drag({c.x + 100.0f, c.y, 0.0f}, {});
    EXPECT_NEAR(Z(), 0.0f, 1e-3f);
    hourglass->Drag({c.x, c.y + 100.0f, 0.0f}, {});  // a quarter turn counter-clockwise on screen
    EXPECT_NEAR(Z(), 90.0f, 1e-2f);
    EXPECT_FALSE(hourglass->snapping());
}
