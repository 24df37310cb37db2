// Photo mode's sharing: the gallery toasts answer only a gallery save, a
// successful share is counted with its platform, and the native side's
// by-name calls reach only the fixed entry points, on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/device/DeviceUtils.h"
#include "game/photo/HighResScreenShot.h"
#include "game/photo/SocialNetworkManager.h"
#include "game/services/Analytics.h"
#include "game/services/NativeSharing.h"
#include "game/services/RecordingAnalyticsProvider.h"

namespace {

using Call = RecordingAnalyticsProvider::Call;

struct RecordingDevice : CorvaneCommon::DevicePlatform {
    // The list is shared because the device itself is moved into DeviceUtils. The fixture keeps
    // its own pointer to the list and can read the toasts without reaching for the device again.
    std::shared_ptr<std::vector<std::string>> toasts = std::make_shared<std::vector<std::string>>();
    void ShowToast(const std::string& message) override { toasts->push_back(message); }
};

// Keeps what the manager hands over and answers nothing by itself.
struct RecordingSharing : NativeSharingPlatform {
    // One row for each call, with its kind, "post" or "gallery", first and the arguments after it
    // in order. It is shared with the fixture for the same reason as the toasts.
    std::shared_ptr<std::vector<std::vector<std::string>>> calls =
        std::make_shared<std::vector<std::vector<std::string>>>();
    void Init() override {}
    void Post(const std::string& image, const std::string& message, const std::string& subject) override {
        calls->push_back({"post", image, message, subject});
    }
    void SaveImageToGallery(const std::string& image, const std::string& title, const std::string& description,
                            const std::string& folder) override {
        calls->push_back({"gallery", image, title, description, folder});
    }
};

class SharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<RecordingDevice>();
        // The pointer to the list has to be taken before the move below, which leaves the local
        // device pointer null. The sharing platform is handled in the same way.
        toasts = device->toasts;
        CorvaneCommon::DeviceUtils::Instance().SetDevice(std::move(device));
        auto sharing = std::make_unique<RecordingSharing>();
        calls = sharing->calls;
        NativeSharing::Instance().SetPlatform(std::move(sharing));
        analytics = std::make_shared<RecordingAnalyticsProvider>();
        // The recorder and both platforms are in place before the scene is built, so whatever the
        // manager does as it starts up already meets the test doubles.
        Analytics::analyticsProviders().push_back(analytics);
        // The preview's exit sequence shows a flag object when it runs.
        const eng::Json file = eng::Json::parse(R"({"objects": [
          {"id": 1, "name": "Sharing", "components": [{"type": "SocialNetworkManager"}]},
          {"id": 2, "name": "ScreenShotPreviewPageExit", "components": [{"type": "TriggerableActionSequence",
            "actions": {"actions": [{"type": "TriggerableAction", "target": {"ref": 3},
              "componentType": "TriggerObjectActive", "methodName": "Activate"}]}}]},
          {"id": 3, "name": "Flag", "components": [{"type": "TriggerObjectActive", "affectedObject": {"ref": 4},
            "startActive": false}], "children": [{"id": 4, "name": "PreviewClosed"}]}]})");
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow(
            "Sharing", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Sharing"); }));
        // A frame runs before the manager is fetched, so the scene has been stepped once when the
        // test body begins.
        eng::World::Get().RunFrame(1.0f / 60.0f);
        manager = SocialNetworkManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    // The "SocialShared" events logged, by their platform.
    std::vector<std::string> SharedPlatforms() const {
        std::vector<std::string> out;
        for (const auto& r : analytics->records())
            if (r.call == Call::LogPivotEventWithVars && r.name == "SocialShared") {
                // The event carries the platform's name at position 0 and its label at 1, so the
                // value comes before its key. Swapping them in the game code fails here.
                EXPECT_EQ(r.vars.at(1), "socialPlatform");
                out.push_back(r.vars.at(0));
            }
        return out;
    }

    std::shared_ptr<std::vector<std::string>> toasts;
    std::shared_ptr<std::vector<std::vector<std::string>>> calls;
    std::shared_ptr<RecordingAnalyticsProvider> analytics;
    SocialNetworkManager* manager = nullptr;
};

// Gallery saves and share sheets are both answered through the one OnShareCallback, so the manager
// must remember which kind it asked for last. The test alternates save, share, save: the share in
// the middle fails if the first save's state is not cleared by its answer.
TEST_F(SharingTest, OnlyTheAnswerToAGallerySaveShowsAGalleryToast) {
    manager->SaveToGallery("/data/screenshot.png");
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(calls->back(), (std::vector<std::string>{"gallery", "/data/screenshot.png", "QL1", "QL1", "QL1"}));
    // An answer that names no platform still counts as a successful share, and is recorded as
    // "unknown" in the list checked at the end.
    NativeSharing::Instance().OnShareCallback.Invoke(true, std::string());
    EXPECT_EQ(*toasts, std::vector<std::string>{"$(save_to_gallery_success)"});

    manager->ShowShareOptions("/data/screenshot.png");
    EXPECT_EQ(calls->back(), (std::vector<std::string>{"post", "/data/screenshot.png", "", "$(email_subject)"}));
    NativeSharing::Instance().OnShareCallback.Invoke(true, std::string("mail"));
    EXPECT_EQ(toasts->size(), 1u) << "a share sheet result shows no gallery toast";

    manager->SaveToGallery("/data/screenshot.png");
    // The text of a failed answer, "full", must appear neither in the toast nor among the counted
    // platforms.
    NativeSharing::Instance().OnShareCallback.Invoke(false, std::string("full"));
    EXPECT_EQ(toasts->back(), "$(save_to_gallery_failed)");
    EXPECT_EQ(SharedPlatforms(), (std::vector<std::string>{"unknown", "mail"})) << "failures are not counted";
}

TEST_F(SharingTest, TheStoragePermissionsAnswerSavesTheScreenshotOrToastsTheFailure) {
    // A refusal shows the same toast as a failed save, but no native call is made, so the manager
    // has to raise it without waiting for an answer.
    manager->OnStoragePermissionRefused();
    EXPECT_TRUE(calls->empty()) << "nothing is saved";
    EXPECT_EQ(*toasts, std::vector<std::string>{"$(save_to_gallery_failed)"});
    EXPECT_TRUE(SharedPlatforms().empty());

    // The permission's answer carries no path, so the manager takes the screenshot's fixed file
    // name by itself.
    manager->OnStoragePermissionGranted();
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(calls->back(), (std::vector<std::string>{"gallery", HighResScreenShot::ScreenShotNameForDevice(), "QL1",
                                                       "QL1", "QL1"}));
    // The save stays pending because the recording platform never answers; only a result through
    // OnShareCallback would end it.
    EXPECT_TRUE(manager->savingToGallery());
}

TEST_F(SharingTest, AnEmptyPathSharesAndSavesNothing) {
    manager->ShowShareOptions("");
    manager->SaveToGallery("");
    EXPECT_TRUE(calls->empty());
    // The pending state must stay off too. If it were set without a native call, the answer to the
    // next share would be mistaken for a gallery result.
    EXPECT_FALSE(manager->savingToGallery());
}

TEST_F(SharingTest, ASuccessfulShareSendsTheSoundAndTheBoundedPlatform) {
    // The audio record is cleared first, so the last entry checked below cannot come from anything
    // that ran earlier.
    eng::AudioEvents::ClearRecord();
    // The 300 characters stand for a name of arbitrary length from the native side. It must be cut
    // before it is logged, which is why the event holds exactly kMaxPlatformLength of them.
    NativeSharing::Instance().OnShareCallback.Invoke(true, std::string(300, 'x'));
    ASSERT_EQ(SharedPlatforms().size(), 1u);
    EXPECT_EQ(SharedPlatforms()[0], std::string(SocialNetworkManager::kMaxPlatformLength, 'x'));
    ASSERT_FALSE(eng::AudioEvents::Recorded().empty());
    EXPECT_EQ(eng::AudioEvents::Recorded().back().name, "User/Send");
}

TEST(PlatformNameTest, LongNamesAreCutAtACharacterBoundary) {
    const std::size_t max = SocialNetworkManager::kMaxPlatformLength;
    // Lengths are in bytes. With max - 1 letters before it, the two-byte character ends at max +
    // 1; cutting at max would keep half of it, so the result falls back to max - 1. With max - 2
    // letters before it, the character ends exactly at max and stays, and only the "b" is dropped.
    struct Case { std::string in; std::size_t length; };
    // "é" is two bytes: one that would straddle the limit is left out whole.
    for (const Case& c : {Case{"twitter", 7}, Case{std::string(max, 'a'), max}, Case{std::string(max + 1, 'a'), max},
                          Case{std::string(max - 1, 'a') + "\xC3\xA9", max - 1},
                          Case{std::string(max - 2, 'a') + "\xC3\xA9" + "b", max}}) {
        EXPECT_EQ(SocialNetworkManager::BoundedPlatformName(c.in).size(), c.length) << c.in.size();
    }
}

TEST_F(SharingTest, NativeCallsReachOnlyTheEntryPointsAndOnlyOnTheMainThreadDrain) {
    // The scale is set to 1 so that the 0 found at the end can only be the work of the drained
    // calls.
    eng::Time::SetTimeScale(1.0f);
    // True means that the call was accepted and queued, not that it has run. The checks below,
    // before the drain, hold the manager to that.
    EXPECT_TRUE(SocialNetworkManager::ReceiveNativeMessage("OnShareSuccessAndExitPreview", "facebook"));
    EXPECT_TRUE(SocialNetworkManager::ReceiveNativeMessage("ShareOptionsDidLoad", ""));
    EXPECT_TRUE(SharedPlatforms().empty()) << "nothing runs before the drain";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);

    eng::LogCapture log;
    // A public method of the manager, such as SaveToGallery, is refused as firmly as an unknown
    // name, and the match is case-sensitive: a small first letter is enough to fail. Each refusal
    // logs one error, hence the four.
    for (const char* name : {"SaveToGallery", "OnDestroy", "onShareSuccessAndExitPreview", ""})
        EXPECT_FALSE(SocialNetworkManager::ReceiveNativeMessage(name, "x")) << name;
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 4u);
    EXPECT_EQ(eng::MainThreadQueue::pending(), 2u) << "refused names queue nothing";

    eng::MainThreadQueue::Drain();
    EXPECT_EQ(SharedPlatforms(), std::vector<std::string>{"facebook"});
    EXPECT_NE(eng::GameObject::Find("PreviewClosed"), nullptr) << "the preview's exit sequence ran";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
}

TEST_F(SharingTest, ANativeCallWithNoManagerLeftIsDropped) {
    // The call is accepted while the manager still exists. Since it runs only at the drain, the
    // manager has to be looked up then; one remembered from now would be a dangling pointer.
    EXPECT_TRUE(SocialNetworkManager::ReceiveNativeMessage("OnShareSuccessAndExitPreview", "facebook"));
    // DestroyImmediate removes the manager at once, without a frame in between, so it is surely
    // gone when the queue is drained.
    eng::DestroyImmediate(eng::GameObject::Find("Sharing"));
    eng::MainThreadQueue::Drain();
    EXPECT_TRUE(SharedPlatforms().empty());
    EXPECT_EQ(NativeSharing::Instance().OnShareCallback.count(), 0u) << "the manager unsubscribed";
}

} // namespace
