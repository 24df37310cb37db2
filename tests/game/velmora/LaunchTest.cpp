// The sign-in scene's launch and the change of player: when the game starts,
// the splash fade, the time-out, a change of player during and after the
// launch, and the stored language of a profile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/cloud/CloudConstant.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/localisation/LocalisationSettings.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/velmora/CanvasGroupFader.h"
#include "game/velmora/QLVelmoraProfileChangeListener.h"
#include "game/velmora/VelmoraLauncher.h"
#include "game/velmora/VelmoraProfileHandler.h"
#include "tests/game/velmora/VelmoraRig.h"

namespace {

using namespace CorvaneCommon::Cloud;
using namespace CorvaneCommon::VelmoraGames;

class Host : public eng::Behaviour {};

TEST(CanvasGroupFaderTest, HoldsForASecondThenFadesOverItsDurationAndEndsAtZero) {
    auto* fader = eng::GameObject::Create("Splash")->AddComponent<CanvasGroupFader>();
    fader->_fadeDuration = 1;
    auto done = fader->StartRoutine(fader->StartFade());
    struct Probe {
        int frames;  // frames of 0.05 s run since the last probe
        float alpha;
        float tolerance;
    };
    // 0.95 s: still held; 1.5 s: halfway; 2.1 s: over.
    for (const Probe& p : {Probe{19, 1.0f, 0.0f}, Probe{11, 0.5f, 0.06f}, Probe{12, 0.0f, 0.0f}}) {
        eng::World::Get().RunFrames(p.frames, 0.05f);
        EXPECT_NEAR(fader->alpha(), p.alpha, p.tolerance) << p.frames;
    }
    EXPECT_TRUE(done.IsDone());
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::UseFrameClock(); // real time passes in frames
        sdk_ = UseScriptedService({"A", "a", "en-US", ""});
        store_ = std::make_shared<eng::ScriptedBlobStore>();
        cloud_ = MakeVelmoraCloud(store_);
        auto* session = eng::GameObject::Create("VelmoraProfileHandler");
        handler_ = session->AddComponent<VelmoraProfileHandler>();
        listener_ = session->AddComponent<QLVelmoraProfileChangeListener>();
    }
    // A handle: the launcher goes with its scene when the first level loads.
    eng::Ref<VelmoraLauncher> AddLauncher() {
        return eng::Ref<VelmoraLauncher>(eng::GameObject::Create("VelmoraLauncher")->AddComponent<VelmoraLauncher>());
    }
    // One frame, with every blob answer that is due released first.
    void Frame() {
        store_->ReleaseAll();
        eng::World::Get().RunFrame(1.0f / 60);
    }
    // Frames until the condition holds; the number run, or -1.
    template <class F>
    int FramesUntil(F&& condition, int limit = 600) {
        for (int n = 0; n < limit; ++n) {
            if (condition()) return n;
            Frame();
        }
        return -1;
    }
    bool LoadStarted() const { return !LevelManager::Instance().recordedLoads.empty(); }

    std::shared_ptr<eng::ScriptedSubscriptionService> sdk_;
    std::shared_ptr<eng::ScriptedBlobStore> store_;
    CloudService* cloud_ = nullptr;
    VelmoraProfileHandler* handler_ = nullptr;
    QLVelmoraProfileChangeListener* listener_ = nullptr;
};

TEST_F(LaunchTest, WithoutTheServiceUiTheGameStartsOneFrameAfterSignIn) {
    eng::Ref<VelmoraLauncher> launcher = AddLauncher();
    ASSERT_GE(FramesUntil([&] { return launcher->authenticated(); }), 0);
    EXPECT_TRUE(UserDataController::Instance().isInitialised());
    EXPECT_FALSE(LoadStarted());
    EXPECT_EQ(FramesUntil([&] { return LoadStarted(); }), 1); // the frame's wait of the first level's load
    EXPECT_EQ(LevelManager::Instance().recordedLoads, std::vector<LevelName>{LevelName::Prelude});
}

TEST_F(LaunchTest, WithTheServiceUiShownTheGameWaitsUntilItIsHidden) {
    eng::Ref<VelmoraLauncher> launcher = AddLauncher();
    Frame(); // the launcher's start: it listens from here
    sdk_->ShowUi();
    ASSERT_GE(FramesUntil([&] { return launcher->authenticated(); }), 0);
    EXPECT_EQ(FramesUntil([&] { return LoadStarted(); }, 120), -1);
    sdk_->HideUi();
    EXPECT_EQ(FramesUntil([&] { return LoadStarted(); }), 2); // the hidden event, then the frame's wait
}

TEST_F(LaunchTest, ASignInThatNeverAnswersTimesOutOntoTheLocalSavesAndIsAskedAgain) {
    sdk_->holdAccess = true;
    eng::Ref<VelmoraLauncher> launcher = AddLauncher();
    launcher->_signInTimeoutSeconds = 2;
    EXPECT_EQ(FramesUntil([&] { return launcher->authenticated(); }, 100), -1);
    ASSERT_GE(FramesUntil([&] { return LoadStarted(); }, 100), 0);
    EXPECT_TRUE(UserDataController::Instance().isInitialised());
    EXPECT_FALSE(cloud_->IsAuthenticated());

    // The held request answers late; the sign-in still lands.
    sdk_->holdAccess = false;
    sdk_->ReleaseAccess();
    ASSERT_GE(FramesUntil([&] { return cloud_->IsAuthenticated(); }), 0);
    EXPECT_EQ(cloud_->AccountId(), "A");
}

TEST_F(LaunchTest, ARefusedSignInStartsTheGameAndIsAskedAgainInTheBackground) {
    sdk_->FailNextAccess(-3);
    eng::Ref<VelmoraLauncher> launcher = AddLauncher();
    ASSERT_GE(FramesUntil([&] { return LoadStarted(); }), 0);
    ASSERT_GE(FramesUntil([&] { return cloud_->IsAuthenticated(); }, 60 * 6), 0);
    EXPECT_EQ(sdk_->accessRequests(), 2u); // refused once, granted when asked again
}

TEST_F(LaunchTest, AChangeOfPlayerDuringTheLaunchWaitsForTheSignInAndLoadsOnce) {
    // The device last held player Z: B's sign-in is a change of account.
    eng::SettingsStore::SetString(CloudConstant::CURRENT_ACCOUNT_KEY, "Z");
    sdk_->profile = eng::SubscriptionProfile{"B", "b", "fr", ""};

    eng::Ref<VelmoraLauncher> launcher = AddLauncher();
    Frame(); // the launch asks
    Frame(); // the answer reports a change from Z to B
    EXPECT_TRUE(QLVelmoraProfileChangeListener::SwitchInProgress());
    EXPECT_FALSE(launcher->authenticated());
    ASSERT_GE(FramesUntil([&] { return LoadStarted(); }), 0);
    FramesUntil([] { return false; }, 30);
    EXPECT_EQ(LevelManager::Instance().recordedLoads.size(), 1u);
    EXPECT_EQ(eng::SettingsStore::GetString("VelmoraGamerID"), "B");
    EXPECT_FALSE(QLVelmoraProfileChangeListener::SwitchInProgress());
}

TEST_F(LaunchTest, TheResetKeepsTheNewPlayersSyncedLastPlayedLevel) {
    eng::Ref<VelmoraLauncher> launcher = AddLauncher();
    ASSERT_GE(FramesUntil([&] { return LoadStarted(); }), 0);
    // The saves the new player syncs: Prelude done, the expansion hub played last.
    SharedPlayerPrefs::SetInt("Prelude_complete", 1);
    SharedPlayerPrefs::SetString(UserDataController::LastPlayedLevelKey, "LevelSelectExpansion");
    SharedPlayerPrefs::Save();
    FramesUntil([] { return false; }, 10);
    LevelManager::Instance().recordedLoads.clear();

    listener_->StartRoutine(listener_->FadeToBlackAndReset(nullptr));
    ASSERT_GE(FramesUntil([&] { return LoadStarted(); }), 0);
    // The reset's own "None" did not win over the synced level.
    EXPECT_EQ(LevelManager::Instance().recordedLoads, std::vector<LevelName>{LevelName::LevelSelectExpansion});
}

struct LocaleCase {
    const char* code;
    const char* stored;
};

TEST_F(LaunchTest, TheProfileLanguageIsStoredPerPlayerAsTheEditionsLanguage) {
    auto settings = std::make_shared<LocalisationSettings>();
    for (DeviceLanguage l : {DeviceLanguage::English, DeviceLanguage::French, DeviceLanguage::Spanish,
                             DeviceLanguage::SpanishLatam, DeviceLanguage::Portuguese, DeviceLanguage::BrazilianPortuguese,
                             DeviceLanguage::ChineseTraditional})
        settings->velmora.push_back(l);
    LanguageData italian;
    italian.language = DeviceLanguage::Italian;  // mapped but not offered
    italian.languageTag = "it-IT";
    LanguageData german;
    german.language = DeviceLanguage::French;    // a tag that wins over the variant rules
    german.languageTag = "es-MX-test";
    settings->allLanguageMappings = {italian, german};
    listener_->_localisationSettings = settings;
    eng::SettingsStore::SetString("VelmoraGamerID", "B");

    const LocaleCase cases[] = {{"zh-Hant", "ChineseTraditional"}, {"zh-Hans", "ChineseTraditional"},
                                {"es-MX", "SpanishLatam"},        {"es-ES", "Spanish"},
                                {"pt-PT", "Portuguese"},          {"pt", "BrazilianPortuguese"},
                                {"fr-CA", "French"},              {"en-GB", "English"},
                                {"it-IT", "English"},             {"es-MX-test", "French"},
                                {"xx", "English"}};
    for (const LocaleCase& c : cases) {
        listener_->ProfileLocaleChanged(c.code);
        EXPECT_EQ(eng::SettingsStore::GetString("B_VelmraLanguage"), c.stored) << c.code;
    }
    settings->velmora = {DeviceLanguage::English};
    listener_->ProfileLocaleChanged("fr-CA");
    EXPECT_EQ(eng::SettingsStore::GetString("B_VelmraLanguage"), "English");
}

TEST_F(LaunchTest, EqualIdsChangeNothing) {
    for (const auto& [a, b] : {std::pair<std::string, std::string>{"A", "A"}, {"", ""}}) {
        listener_->ProfileChanged(a, b);
        EXPECT_FALSE(QLVelmoraProfileChangeListener::SwitchInProgress());
    }
}

} // namespace
