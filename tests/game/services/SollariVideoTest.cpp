// The intro video: which clip a screen gets, the skip rules, the watched
// flag, and a real clip decoded and played (the tests write their own).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "game/services/FfmpegVideoPlayer.h"
#include "game/services/SollariVideo.h"
#include "game/services/VideoDecoder.h"
#include "tests/game/services/TestClip.h"

namespace {

namespace fs = std::filesystem;

// Checks which intro clip suits a screen, how a clip is decoded, and how the video plays, is
// skipped and completes. A screen size gives a ratio, the ratio names a folder, and orientation
// and height pick the file inside it. The file tests use placeholder text, as only paths matter
// there; the decoder and play tests write a short real clip. A setting remembers that the video
// was watched to its end, and only then may a later run skip it.
TEST(SollariRatioTest, TheNearestOfFiveRatios) {
    struct Case {
        int width, height;
        const char* asset;
    };
    // The ratio is the long side over the short one, so 2340x1080 and 1080x2340 agree. 1290x900 is
    // about 1.43 and lands on 4.3x3. Screens outside the range take the nearest end: 3000x1000
    // gets 19.5x9 and a square gets 4x3.
    const Case cases[] = {
        {2340, 1080, "19.5x9"}, {1080, 2340, "19.5x9"}, {1024, 768, "4x3"},  {1920, 1080, "16x9"},
        {1080, 2400, "19.5x9"}, {2560, 1600, "16x10"},  {1290, 900, "4.3x3"}, {3000, 1000, "19.5x9"},
        {500, 500, "4x3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_STREQ(SollariVideo::assetNames[SollariVideo::RatioIndexFor(c.width, c.height)], c.asset);
    }
}

class SollariFilesTest : public ::testing::Test {
protected:
    void Clip(const std::string& relative) { ASSERT_TRUE(eng::Files::WriteAll(root / relative, "clip")); }
    // The path is given relative to the root, so the expected values don't depend on where the
    // test data lives.
    std::optional<std::string> Chosen(int width, int height) {
        auto clip = SollariVideo::ChooseClip(root, SollariVideo::RatioIndexFor(width, height), width, height);
        return clip ? std::optional(fs::relative(*clip, root).string()) : std::nullopt;
    }
    fs::path root = eng::Folders::PersistentDataPath() / "Sollari";
};

TEST_F(SollariFilesTest, TheStandardFileForTheOrientation) {
    Clip("19.5x9/19.5x9_Portrait.mp4");
    Clip("19.5x9/19.5x9_Landscape.mp4");
    EXPECT_EQ(Chosen(1080, 2400), "19.5x9/19.5x9_Portrait.mp4");
    EXPECT_EQ(Chosen(2400, 1080), "19.5x9/19.5x9_Landscape.mp4");
}

TEST_F(SollariFilesTest, FallbackTakesTheLastSortedClipNotTallerThanTheScreen) {
    // There is no plain 16x9_Portrait.mp4 here, which is what makes the choice fall back to names
    // ending in a height.
    Clip("16x9/16x9_Portrait_720.mp4");
    Clip("16x9/16x9_Portrait_1440.mp4");
    Clip("16x9/16x9_Landscape_480.mp4");
    Clip("16x9/notes.txt");
    // 1440 is taller than 1080 and drops out, leaving 720. The orientation matches in either case,
    // the text file is ignored, and the name comes back without its extension.
    EXPECT_EQ(SollariVideo::GetBestAssetFromPath(root / "16x9", "Portrait", 1080), "16x9_Portrait_720");
    EXPECT_EQ(SollariVideo::GetBestAssetFromPath(root / "16x9", "PORTRAIT", 2000), "16x9_Portrait_720"); // "1440" < "720" as text
    // None small enough: the first in text order.
    EXPECT_EQ(SollariVideo::GetBestAssetFromPath(root / "16x9", "Portrait", 100), "16x9_Portrait_1440");
    EXPECT_EQ(Chosen(1080, 1920), "16x9/16x9_Portrait_720.mp4");
    EXPECT_EQ(Chosen(1920, 1080), "16x9/16x9_Landscape_480.mp4");
}

TEST_F(SollariFilesTest, AFolderWithoutAClipForTheOrientationGivesNone) {
    Clip("4x3/4x3_Landscape.mp4");
    // A landscape clip is never offered for a portrait screen, even when it is the only one in the
    // folder.
    EXPECT_EQ(SollariVideo::GetBestAssetFromPath(root / "4x3", "Portrait", 1024), std::nullopt);
    EXPECT_EQ(Chosen(768, 1024), std::nullopt);
    EXPECT_EQ(Chosen(1080, 2400), std::nullopt); // no folder at all
}

TEST(VideoDecoderTest, DecodesEveryFrameInOrderWithItsTime) {
    const fs::path file = eng::Folders::PersistentDataPath() / "clip.mp4";
    ASSERT_TRUE(WriteTestClip(file, 32, 16, 10, 10));
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(file.string())) << decoder.error();
    EXPECT_EQ(decoder.width(), 32);
    EXPECT_EQ(decoder.height(), 16);
    // The tolerance is just over the 0.1 s that one frame lasts, so a duration off by a frame
    // still passes.
    EXPECT_NEAR(decoder.duration(), 1.0, 0.11);
    VideoDecoder::Frame frame;
    int count = 0;
    while (decoder.Next(frame)) {
        EXPECT_NEAR(frame.time, count * 0.1, 1e-6);
        ASSERT_EQ(frame.rgba.size(), 32u * 16u * 4u);
        // Encoding changes colours slightly, hence the margin of 8. It is under half the step of
        // 20, so a skipped or repeated frame still shows: frame 3 must be near 60 and can't pass
        // for frame 2 at 40.
        EXPECT_NEAR(frame.rgba[0], 20 * count, 8) << "frame " << count; // red rises by 20 a frame
        EXPECT_EQ(frame.rgba[3], 255);
        ++count;
    }
    EXPECT_EQ(count, 10);
}

TEST(VideoDecoderTest, AFileThatIsNoVideoIsRefusedWithAReason) {
    const fs::path file = eng::Folders::PersistentDataPath() / "clip.mp4";
    ASSERT_TRUE(eng::Files::WriteAll(file, "this is not a video"));
    VideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(file.string()));
    EXPECT_FALSE(decoder.error().empty());
    // The same decoder is tried again with a missing file. After failed opens, Next has to return
    // false instead of giving a frame.
    EXPECT_FALSE(decoder.Open((file.parent_path() / "missing.mp4").string()));
    VideoDecoder::Frame frame;
    EXPECT_FALSE(decoder.Next(frame));
}

// A one-second clip of ten frames in the streaming assets, played on a
// 1920 x 1080 screen at 60 frames a second.
class SollariPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Folders::SetAssetsPath(eng::Folders::PersistentDataPath() / "assets");
        eng::Screen::SetSize(1920, 1080);
        input = &eng::Input::UseSource<eng::TestInputSource>();
        auto* object = eng::GameObject::Create("Video");
        player = object->AddComponent<FfmpegVideoPlayer>();
        video = object->AddComponent<SollariVideo>();
        // The player is assigned by hand, and this has to happen before StartVideo needs it.
        video->_videoPlayer = player;
        video->OnVideoCompleted.Add(this, [this] { ++completions; });
    }
    void WriteClip() {
        // The folder and name match the 1920 x 1080 screen from SetUp, so this is the standard
        // clip for it.
        ASSERT_TRUE(WriteTestClip(SollariVideo::streamingAssetsPath() / "16x9" / "16x9_Landscape.mp4", 32, 18, 10, 10));
    }
    void Frames(int n) { eng::World::Get().RunFrames(n); }
    // A key press is seen only when a frame runs, so the two go together.
    void PressKey() {
        input->KeyPress(eng::KeyCode::Space);
        Frames(1);
    }

    eng::TestInputSource* input = nullptr;
    FfmpegVideoPlayer* player = nullptr;
    SollariVideo* video = nullptr;
    int completions = 0;
};

TEST_F(SollariPlayTest, TheFirstViewingCannotBeSkippedAndItsEndIsRemembered) {
    WriteClip();
    video->StartVideo();
    Frames(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(player->framesShown(), 0);
    // With the two frames before, the press comes after more than half a second. That is well past
    // a fifth of the clip, so what blocks the skip is the first viewing and not the time played.
    Frames(30);
    PressKey();
    EXPECT_FALSE(video->Complete());
    EXPECT_FALSE(eng::SettingsStore::HasKey("WATCH_VIDEO_ONCE"));
    // Brings the total to 73 frames, about 1.2 seconds, which is past the end of the clip.
    Frames(40);
    EXPECT_TRUE(video->Complete());
    EXPECT_EQ(completions, 1);
    // All ten frames of the clip were shown, although the screen ran many more frames than that.
    EXPECT_EQ(player->framesShown(), 10);
    EXPECT_EQ(eng::SettingsStore::GetInt("WATCH_VIDEO_ONCE"), 1);
    EXPECT_FALSE(video->gameObject()->activeSelf());
}

TEST_F(SollariPlayTest, ALaterRunSkipsOnlyAfterAFifthHasPlayed) {
    WriteClip();
    // Makes this a later run, where skipping is allowed once enough has played.
    eng::SettingsStore::SetInt("WATCH_VIDEO_ONCE", 1);
    video->StartVideo();
    Frames(6); // 0.1 s
    PressKey();
    EXPECT_FALSE(video->Complete());
    // The earlier press was at about 0.12 s, short of the 0.2 s that is a fifth of one second.
    // These frames lead to about 0.3 s.
    Frames(12); // past 0.2 s
    EXPECT_TRUE(video->canSkip());
    PressKey();
    EXPECT_TRUE(video->Complete());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(player->isPlaying());
    // Long enough for the rest of the clip to have run out, so an end reported by the player after
    // the skip would show up as a second completion.
    Frames(60); // the skipped clip raises nothing more
    EXPECT_EQ(completions, 1);
}

TEST_F(SollariPlayTest, WithoutAClipTheVideoCompletesAtOnce) {
    eng::LogCapture log;
    video->StartVideo();
    // No frame has run yet, so completion happens inside StartVideo. A listener must be added
    // before the call to hear it.
    EXPECT_TRUE(video->Complete());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no clip"));
}

TEST_F(SollariPlayTest, AClipThatCannotBePlayedCompletesTheVideo) {
    ASSERT_TRUE(eng::Files::WriteAll(SollariVideo::streamingAssetsPath() / "16x9" / "16x9_Landscape.mp4", "garbage"));
    eng::LogCapture log;
    video->StartVideo();
    Frames(2);
    EXPECT_TRUE(video->Complete());
    EXPECT_EQ(completions, 1);
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1u);
    // The video counts as complete so the game can go on, but a clip that failed to play isn't
    // remembered as watched.
    EXPECT_FALSE(eng::SettingsStore::HasKey("WATCH_VIDEO_ONCE"));
}

TEST_F(SollariPlayTest, PlayOnStartStartsTheVideoWhenTheSceneStarts) {
    WriteClip();
    // Set before the first frame, because the component's start is where it is read.
    video->_playOnStart = true;
    Frames(2);
    EXPECT_TRUE(player->isPlaying());
}

} // namespace
