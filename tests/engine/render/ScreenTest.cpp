/*
 * Checks the simulated screen and the quality settings through their static interfaces. A device
 * profile supplies size, density, orientation, safe area and cutouts, and turning or resizing the
 * screen transforms those rectangles together. Because the state is static, a test that does not
 * call UseProfile first relies on the default phone being in place when it starts. The resolution
 * test also follows a request through the window callback and ends by resetting everything.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

using namespace eng;

TEST(ScreenProfiles, DefaultIsThePortraitPhoneWithATopNotch) {
    EXPECT_EQ(Screen::profileName(), "PortraitPhone");
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 440);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // Rectangles are x, y, width, height with y counted upwards from the bottom. The notch takes
    // the top 80 of 1920 rows, which leaves 1840, and is centred: 390 + 300 + 390 = 1080.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1840}));
    ASSERT_EQ(Screen::cutouts().size(), 1u);
    EXPECT_EQ(Screen::cutouts()[0], (Rect{390, 1840, 300, 80}));
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1080, 1920, 60}));
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Screen::targetFrameRate(), -1);
}

TEST(ScreenProfiles, EachProfileReportsItsDevice) {
    struct Case {
        DeviceProfile profile;
        int width, height;
        float dpi;
        ScreenOrientation orientation;
        bool fullScreen;
        std::size_t resolutions;
    };
    const Case cases[] = {
        {DeviceProfile::LandscapeTablet(), 2048, 1536, 264, ScreenOrientation::LandscapeLeft, true, 1},
        {DeviceProfile::Desktop(), 1920, 1080, 96, ScreenOrientation::LandscapeLeft, false, 4},
        {DeviceProfile::PortraitPhone(), 1080, 1920, 440, ScreenOrientation::Portrait, true, 1},
    };
    for (const auto& c : cases) {
        Screen::UseProfile(c.profile);
        EXPECT_EQ(Screen::profileName(), c.profile.name);
        EXPECT_EQ(Screen::width(), c.width) << c.profile.name;
        EXPECT_EQ(Screen::height(), c.height) << c.profile.name;
        EXPECT_FLOAT_EQ(Screen::dpi(), c.dpi) << c.profile.name;
        EXPECT_EQ(Screen::orientation(), c.orientation) << c.profile.name;
        EXPECT_EQ(Screen::fullScreen(), c.fullScreen) << c.profile.name;
        EXPECT_EQ(Screen::resolutions().size(), c.resolutions) << c.profile.name;
    }
    Screen::UseProfile(DeviceProfile::Desktop());
    EXPECT_EQ(Screen::resolutions().back(), (Resolution{1920, 1080, 60}));
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1920, 1080}));
}

TEST(ScreenOrientationChange, TurningThePhoneTurnsSizeSafeAreaAndCutouts) {
    const int before = Screen::changeCount();
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    // Only growth of the counter is checked, so a turn may count as more than one change.
    EXPECT_GT(Screen::changeCount(), before);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    // The top of the phone, with the notch, is now on the left.
    EXPECT_EQ(Screen::safeArea(), (Rect{80, 0, 1840, 1080}));
    // The notch touched the old top edge, so its new x is 1920 - 1840 - 80 = 0, and its width and
    // height trade places.
    EXPECT_EQ(Screen::cutouts()[0], (Rect{0, 390, 80, 300}));

    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1840, 1080})) << "notch on the right";
    Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 80, 1080, 1840})) << "notch at the bottom";
    // AutoRotation is a request, not a position: the screen keeps the orientation it has.
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::PortraitUpsideDown);
    // Coming back to portrait has to restore the first rectangles exactly, so no turn may leave an
    // error behind.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1840}));
    EXPECT_EQ(Screen::cutouts()[0], (Rect{390, 1840, 300, 80}));

    // A desktop does not turn.
    Screen::UseProfile(DeviceProfile::Desktop());
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(ScreenResolution, RequestsResizeAtOnceOrThroughTheWindowBackEnd) {
    Screen::UseProfile(DeviceProfile::Desktop());
    // No resolutionRequest callback is installed yet, so the new size applies at once.
    Screen::SetResolution(1280, 720, true);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1280, 720})) << "the safe area scales with the size";

    // The phone's notch scales too.
    Screen::UseProfile(DeviceProfile::PortraitPhone());
    // Both sides are halved, and so is every number of the notch: 390 to 195, 1840 to 920, 300 to
    // 150 and 80 to 40.
    Screen::SetSize(540, 960);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 920}));
    EXPECT_EQ(Screen::cutouts()[0], (Rect{195, 920, 150, 40}));

    int asked = 0;
    // The callback captures a local counter by reference, so it must be gone before the test
    // returns. The Reset call at the end removes it.
    Screen::resolutionRequest = [&](int w, int h, bool full) {
        ++asked;
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_FALSE(full);
    };
    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Screen::width(), 540) << "the window back end resizes when the window has changed";
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::width(), 800);

    LogCapture log;
    // A zero width is refused before the callback is reached: the counter stays at 1 and one error
    // is logged.
    Screen::SetResolution(0, 600, true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetTargetFrameRate(60);
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Screen::targetFrameRate(), -1);
    EXPECT_FALSE(Screen::resolutionRequest);
}

TEST(QualitySettingsValues, AntiAliasingTakesTheSupportedSampleCounts) {
    // A request is rounded down to the nearest of 0, 2, 4 and 8: 3 gives 2, 7 gives 4 and 16 gives
    // 8. One sample and negative values mean off.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {16, 8}, {-2, 0}};
    for (auto [asked, got] : cases) {
        QualitySettings::SetAntiAliasing(asked);
        EXPECT_EQ(QualitySettings::antiAliasing(), got) << asked;
    }
    // Out-of-range values are clamped to 0..4 instead of being refused.
    QualitySettings::SetVSyncCount(9);
    EXPECT_EQ(QualitySettings::vSyncCount(), 4);
    QualitySettings::SetVSyncCount(-1);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
}
