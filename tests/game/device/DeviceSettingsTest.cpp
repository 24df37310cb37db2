// The device utilities over their platform, and the display settings over
// the screen, the quality settings and the settings store.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/store/SettingsStore.h"
#include "game/device/CommonPlayerPrefs.h"
#include "game/device/DeviceUtils.h"
#include "game/device/PerformanceSettings.h"
#include "game/orientation/OrientationOverrideManager.h"

namespace {

using CorvaneCommon::DeviceUtils;
using QLCommon::CommonPlayerPrefs;
using QLCommon::PerformanceSettings;
using Res = PerformanceSettings::Resolution;

// ---- device utilities ----

class AnsweringPlatform : public CorvaneCommon::DevicePlatform {
public:
    // Each call takes the front answer, and an empty queue answers with an empty string. The
    // counter shows whether a request reached the platform or was met from a kept value.
    std::deque<std::string> answers;
    int asked = 0;
    std::string GetLocaleCode() override {
        ++asked;
        std::string a = answers.empty() ? "" : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
};

TEST(DeviceUtils, AwayFromAndroidTheLocaleIsEmptyToastsDoNothingAndTheFrameRateIs60) {
    DeviceUtils& utils = DeviceUtils::Instance();
    ASSERT_NE(dynamic_cast<CorvaneCommon::PlatformAndroid*>(utils.device()), nullptr) << "the Android bridge everywhere";
    EXPECT_FALSE(static_cast<CorvaneCommon::PlatformAndroid*>(utils.device())->hasPlugin());
    EXPECT_EQ(utils.GetLocaleCode(), "");
    EXPECT_EQ(utils.GetLocaleCode(), "");
    utils.ShowToast("Saved");
    EXPECT_EQ(utils.GetMaxFPS(), 60);
    // With the device gone, both queries must fall back, to 60 and to an empty string, instead of
    // calling through null.
    utils.SetDevice(nullptr);
    EXPECT_EQ(utils.GetMaxFPS(), 60) << "no device";
    EXPECT_EQ(utils.GetLocaleCode(), "");
}

TEST(DeviceUtils, AnEmptyLocaleIsAskedAgainAndTheFirstNonEmptyOneStays) {
    auto platform = std::make_unique<AnsweringPlatform>();
    // Ownership moves into the utilities below, so this raw pointer is usable only while they keep
    // that device.
    AnsweringPlatform* p = platform.get();
    p->answers = {"", "", "ms", "en"};
    DeviceUtils& utils = DeviceUtils::Instance();
    utils.SetDevice(std::move(platform));
    EXPECT_EQ(utils.GetLocaleCode(), "");
    EXPECT_EQ(utils.GetLocaleCode(), "");
    EXPECT_EQ(utils.GetLocaleCode(), "ms");
    EXPECT_EQ(utils.GetLocaleCode(), "ms");
    // The first two answers are empty and are not kept, the third gives "ms", and the fourth call
    // is met from the kept value. The "en" in the queue is therefore never fetched.
    EXPECT_EQ(p->asked, 3);
}

// ---- display settings ----

class Landscape : public IOrientationOverrideProjectPlatformConfiguration {
    bool IsLandscape() override { return true; }
};

class DisplaySettingsTest : public ::testing::Test {
protected:
    // Starts each test from the same modes and screen, whatever profile an earlier one chose.
    void SetUp() override { eng::Screen::UseProfile(eng::DeviceProfile::Desktop()); }
    static void UseLandscape() {
        OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Landscape>());
    }
    // Has to run before Init, which is where stored values are read.
    static void Store(const char* key, int value) { eng::SettingsStore::SetInt(key, value); }
};

TEST_F(DisplaySettingsTest, APhoneOfferingNoModesOffersTheDivisibleFractionsOfItsScreen) {
    eng::DeviceProfile phone;
    phone.width = 1080;
    phone.height = 2340;
    eng::Screen::UseProfile(phone);
    // The sizes are quarters of the screen: 1080 x 2340 gives 270 x 585, 540 x 1170, 810 x 1755
    // and the whole, and the first falls below 320.
    const std::vector<Res> expected{{540, 1170}, {810, 1755}, {1080, 2340}};
    EXPECT_EQ(PerformanceSettings::GetValidResolutions(320), expected) << "270 x 585 is too small";
    EXPECT_EQ(PerformanceSettings::FindDivisibleResolutions({}, {1080, 2340}, 320), expected);
    // 333 divides by neither 2 nor 4, so no smaller fraction has whole sides and only the full
    // size is left.
    EXPECT_EQ(PerformanceSettings::FindDivisibleResolutions({}, {333, 999}, 320), (std::vector<Res>{{333, 999}}));
    // The minimum does not remove the screen's own size, so the list is not empty even when
    // nothing is large enough.
    EXPECT_EQ(PerformanceSettings::GetValidResolutions(5000), (std::vector<Res>{{1080, 2340}})) << "the screen alone";
}

TEST_F(DisplaySettingsTest, OfferedModesCountOncePerSizeAndTheCurrentIndexIsTheNearest) {
    eng::DeviceProfile p = eng::DeviceProfile::Desktop();
    p.resolutions = {{300, 200, 60}, {1280, 720, 60}, {1280, 720, 30}, {1920, 1080, 60}};
    eng::Screen::UseProfile(p);
    const std::vector<Res> valid = PerformanceSettings::GetValidResolutions(320);
    // 300 x 200 is under the minimum, and the two 1280 x 720 modes differ only in refresh rate, so
    // they become one entry.
    EXPECT_EQ(valid, (std::vector<Res>{{1280, 720}, {1920, 1080}}));
    EXPECT_EQ(PerformanceSettings::GetCurrentResolutionIdx(valid), 1);
    EXPECT_EQ(PerformanceSettings::GetCurrentResolutionIdx({}), -1);
}

TEST_F(DisplaySettingsTest, InPortraitStoredChoicesAreIgnored) {
    Store(CommonPlayerPrefs::FRAME_RATE, 30);
    Store(CommonPlayerPrefs::ANTI_ALIASING, 8);
    PerformanceSettings& settings = PerformanceSettings::Instance();
    // No landscape configuration is registered here, so the arguments win over the stored 30 and
    // 8.
    settings.Init(2, 60);
    EXPECT_TRUE(settings.isInitialised());
    EXPECT_EQ(eng::Screen::targetFrameRate(), 60);
    EXPECT_EQ(settings.currentAALevel(), 2);
    // Ignored because this object is already initialised. The flag belongs to the object: a later
    // test calls Init on a second one and it takes effect.
    settings.Init(4, 20);
    EXPECT_EQ(eng::Screen::targetFrameRate(), 60) << "once per process";
}

// The first pair is what the store holds, the second what must be in force after Init(2, 60).
struct StoredCase {
    int aa, frameRate;
    int expectedAA, expectedFrameRate;
};
class StoredDisplayValues : public DisplaySettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredDisplayValues, InLandscapeStoredValuesApplyAndUnsoundOnesFallBackToTheDefaults) {
    const StoredCase c = GetParam();
    UseLandscape();
    Store(CommonPlayerPrefs::ANTI_ALIASING, c.aa);
    Store(CommonPlayerPrefs::FRAME_RATE, c.frameRate);
    eng::LogCapture capture;
    PerformanceSettings::Instance().Init(2, 60);
    EXPECT_EQ(eng::QualitySettings::antiAliasing(), c.expectedAA);
    EXPECT_EQ(eng::Screen::targetFrameRate(), c.expectedFrameRate);
    // An error is demanded exactly when a stored value was replaced. This works because no row
    // stores an unsound value equal to its default: 3 becomes 2 and must log, while 0 and 120 pass
    // through and must not.
    const bool unsound = c.aa != c.expectedAA || c.frameRate != c.expectedFrameRate;
    EXPECT_EQ(capture.Count(eng::LogLevel::Error) > 0, unsound);
}

// The two settings are judged apart: {8, 0} keeps level 8 and replaces only the rate. Zero is a
// valid anti-aliasing level but not a valid frame rate.
INSTANTIATE_TEST_SUITE_P(Values, StoredDisplayValues,
                         ::testing::Values(StoredCase{4, 30, 4, 30}, StoredCase{0, 120, 0, 120},
                                           StoredCase{3, 30, 2, 30}, StoredCase{16, 30, 2, 30},
                                           StoredCase{-2, 30, 2, 30}, StoredCase{8, 0, 8, 60},
                                           StoredCase{8, -1, 8, 60}, StoredCase{8, 100000, 8, 60}));

TEST_F(DisplaySettingsTest, AStoredResolutionIsTakenOnlyWhenWholeAndOffered) {
    UseLandscape();
    // A size different from the stored one, so a stored resolution applied in error would show in
    // the width.
    eng::Screen::SetResolution(1600, 900, false);
    Store(CommonPlayerPrefs::RESOLUTION_X, 1280);
    PerformanceSettings::Instance().Init(2, 60);
    EXPECT_EQ(eng::Screen::width(), 1600) << "no height stored: not applied";
}

TEST_F(DisplaySettingsTest, AStoredResolutionTheDeviceNoLongerOffersIsNotApplied) {
    UseLandscape();
    eng::Screen::SetResolution(1600, 900, false);
    Store(CommonPlayerPrefs::RESOLUTION_X, 1000);
    Store(CommonPlayerPrefs::RESOLUTION_Y, 700);
    PerformanceSettings::Instance().Init(2, 60);
    EXPECT_EQ(eng::Screen::width(), 1600);
    Store(CommonPlayerPrefs::RESOLUTION_X, 1280);
    Store(CommonPlayerPrefs::RESOLUTION_Y, 720);
    // A fresh object is needed, as the shared one is already initialised and would ignore a second
    // Init.
    PerformanceSettings other;
    other.Init(2, 60);
    EXPECT_EQ(eng::Screen::width(), 1280);
    EXPECT_EQ(eng::Screen::height(), 720);
}

TEST_F(DisplaySettingsTest, SaveOperationsStoreTheirKeysAndAResolutionOnlyWhenTaken) {
    PerformanceSettings& settings = PerformanceSettings::Instance();
    settings.SetAndSaveAntiAliasingLevel(4);
    // The keys are spelled out rather than taken from the constants, so changing a key, which
    // would orphan choices already stored, fails here.
    EXPECT_EQ(eng::SettingsStore::GetInt("antiAliasingLevel"), 4);
    settings.SetAndSaveFrameRate(30);
    EXPECT_EQ(eng::SettingsStore::GetInt("frameRate"), 30);
    EXPECT_EQ(eng::Screen::targetFrameRate(), 30);
    settings.SetAndSaveResolution({1280, 720});
    EXPECT_EQ(eng::SettingsStore::GetInt("resolutionX"), 1280);
    EXPECT_EQ(eng::SettingsStore::GetInt("resolutionY"), 720);
    // A window that does not take the size at once: nothing is stored.
    eng::Screen::resolutionRequest = [](int, int, bool) {};
    settings.SetAndSaveResolution({1920, 1080});
    EXPECT_EQ(eng::SettingsStore::GetInt("resolutionX"), 1280);
    // The hook is static; left in place, it would swallow the size changes of later tests.
    eng::Screen::resolutionRequest = nullptr;
}

TEST_F(DisplaySettingsTest, ATooSmallScreenTakesTheOfferedSizeNearestInHeight) {
    // A height of 700 is 20 away from 720, nearer than 1080 is. This correction also runs in
    // portrait, since no landscape configuration is registered.
    eng::Screen::SetSize(200, 700);
    PerformanceSettings::Instance().Init(2, 60);
    EXPECT_EQ(eng::Screen::width(), 1280);
    EXPECT_EQ(eng::Screen::height(), 720);
}

} // namespace
