// The sharing bridge: results reach receivers on the main thread only, the
// Android plugin's calls, and the desktop's shared folder.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "game/services/NativeSharing.h"
#include "game/services/NativeSharingAndroid.h"
#include "game/services/NativeSharingDesktop.h"

namespace {

// Checks the path of a sharing result from the platform bridge through the main thread queue to
// the receivers, and what the Android and desktop bridges do with a request. This listener notes
// each result along with the thread it arrived on. Nothing reaches it until the queue is drained,
// so the tests drain before they look. The bridge depends on the platform: the Android tests
// mostly check the plugin arguments as plain values, while the desktop tests copy real files.
struct Results {
    std::vector<std::pair<bool, std::string>> received;
    std::vector<std::thread::id> threads;
    void Listen() {
        // The object's own address is the key of the subscription, and results are stored straight
        // into its members.
        NativeSharing::Instance().OnShareCallback.Add(this, [this](bool success, const std::string& info) {
            received.emplace_back(success, info);
            threads.push_back(std::this_thread::get_id());
        });
    }
};

TEST(NativeSharingTest, AResultFromAnotherThreadReachesReceiversOnTheMainThreadOnly) {
    Results results;
    results.Listen();
    std::thread plugin([] { NativeSharing::DeliverResult(true, "shared"); });
    // Joining first makes sure the result has been delivered, so the empty list below means it is
    // waiting in the queue and not that the thread was slow.
    plugin.join();
    EXPECT_TRUE(results.received.empty()); // not on the plugin's thread
    eng::MainThreadQueue::Drain();
    ASSERT_EQ(results.received, (std::vector<std::pair<bool, std::string>>{{true, "shared"}}));
    EXPECT_EQ(results.threads[0], std::this_thread::get_id());
}

TEST(NativeSharingTest, AResultWithNoReceiverIsDropped) {
    NativeSharing::DeliverResult(false, "nobody");
    // The result is queued even with nobody listening, and draining uses it up. The listener added
    // afterwards gets nothing, because results aren't kept for later receivers.
    EXPECT_EQ(eng::MainThreadQueue::Drain(), 1u);
    Results late;
    late.Listen();
    eng::MainThreadQueue::Drain();
    EXPECT_TRUE(late.received.empty());
}

TEST(NativeSharingAndroidTest, ThePluginCallsAndTheirArguments) {
    using Call = NativeSharingAndroid::PluginCall;
    // A call holds the plugin method's name, a flag that is true for sharing and false for saving
    // to the gallery, and the text arguments in order.
    EXPECT_EQ(NativeSharingAndroid::PostCall("/img.png", "look", "subject"), (Call{"post", true, {"/img.png", "look", "subject"}}));
    // A mail goes through the share sheet: attachment as the image, no recipient.
    EXPECT_EQ(NativeSharingAndroid::SendEmailCall("dev@example.com", "Console Logs", "check attachment", "/dump.json"),
              (Call{"post", true, {"/dump.json", "check attachment", "Console Logs"}}));
    // The title gets the local time appended with two-digit fields, so 9:05:30 becomes "09-05-30".
    EXPECT_EQ(NativeSharingAndroid::SaveImageToGalleryCall("/img.png", "Photo", "desc", "Album",
                                                           eng::LocalDateTime::Make(2026, 12, 17, 9, 5, 30)),
              (Call{"saveImageToGallery", false, {"/img.png", "Photo_2026-12-17_09-05-30", "desc", "Album"}}));
}

TEST(NativeSharingAndroidTest, StoragePermissionCountsAsGrantedFromApiLevel33) {
    // From level 33 the reported permission is ignored. At 32 it decides, as the two lines below
    // show.
    EXPECT_TRUE(NativeSharingAndroid::StoragePermissionCounts(33, false));
    EXPECT_FALSE(NativeSharingAndroid::StoragePermissionCounts(32, false));
    EXPECT_TRUE(NativeSharingAndroid::StoragePermissionCounts(32, true));
}

TEST(NativeSharingAndroidTest, OffAndroidNothingHappensAndNoResultComes) {
    // The platform has to be set before the first use of Instance, where the bridge for it is
    // chosen.
    eng::Application::SetPlatform(eng::RuntimePlatform::Android); // no Java VM here: the plugin is missing
    NativeSharing::Instance();
    auto* bridge = dynamic_cast<NativeSharingAndroid*>(NativeSharing::Instance().Platform());
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->hasPlugin());
    EXPECT_EQ(bridge->SDK_INT(), 0);
    NativeSharing::Instance().Post("/img.png", "m", "s");
    NativeSharing::Instance().SaveImageToGallery("/img.png", "t", "d", "f");
    // Without the plugin both calls return without queueing even a failure, so a caller here can't
    // count on getting an answer.
    EXPECT_EQ(eng::MainThreadQueue::pending(), 0u);
}

class DesktopSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = eng::Folders::PersistentDataPath() / "screenshot.png";
        ASSERT_TRUE(eng::Files::WriteAll(image, "png bytes"));
        // Saved names contain the time, so it is fixed to make the file names below predictable.
        eng::Clock::SetNow(eng::LocalDateTime::Make(2026, 12, 17, 9, 5, 30));
        results.Listen();
    }
    std::filesystem::path image;
    Results results;
};

TEST_F(DesktopSharingTest, TheDesktopIsTheBridgeAwayFromAndroid) {
    EXPECT_NE(dynamic_cast<NativeSharingDesktop*>(NativeSharing::Instance().Platform()), nullptr);
}

TEST_F(DesktopSharingTest, SharingAndSavingCopyIntoTheSharedFolder) {
    // Sharing keeps the image's own file name, while saving builds one from the title and the
    // time. The two saves have the same title and second and stay apart only because the second
    // goes into an album folder.
    NativeSharing::Instance().Post(image.string(), "look", "subject");
    NativeSharing::Instance().SaveImageToGallery(image.string(), "Photo", "", "");
    NativeSharing::Instance().SaveImageToGallery(image.string(), "Photo", "", "Album");
    eng::MainThreadQueue::Drain();
    const auto shared = NativeSharingDesktop::SharedFolder();
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, (shared / "screenshot.png").string()},
        {true, (shared / "Photo_2026-12-17_09-05-30.png").string()},
        {true, (shared / "Album" / "Photo_2026-12-17_09-05-30.png").string()},
    };
    // Results come in the order of the calls, and on success the text is the full path of the
    // copy.
    EXPECT_EQ(results.received, expected);
    for (const auto& [ok, path] : expected) EXPECT_EQ(eng::Files::ReadAll(path), "png bytes");
}

TEST_F(DesktopSharingTest, AMissingImageOrAnEscapingNameFailsWithAReason) {
    // The three failures are a source that doesn't exist, an album that is the parent folder, and
    // a title that climbs out of the shared folder. Each still delivers exactly one result, with
    // the reason as its text.
    NativeSharing::Instance().Post((image.parent_path() / "missing.png").string(), "", "");
    NativeSharing::Instance().SaveImageToGallery(image.string(), "Photo", "", "..");
    NativeSharing::Instance().SaveImageToGallery(image.string(), "../../Photo", "", "");
    eng::MainThreadQueue::Drain();
    ASSERT_EQ(results.received.size(), 3u);
    for (const auto& [ok, info] : results.received) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(info.empty());
    }
    // A refused request leaves no file behind in the shared folder.
    EXPECT_TRUE(eng::Files::ListFiles(NativeSharingDesktop::SharedFolder()).empty());
}

} // namespace
