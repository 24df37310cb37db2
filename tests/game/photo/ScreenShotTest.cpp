// The screenshot: the capture rectangle clamped to the frame, the RGB crop,
// and the one file that each capture replaces whole.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/PngFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "game/photo/HighResScreenShot.h"

namespace {

using Px = HighResScreenShot::PixelRect;

// Position and size are cut to whole pixels separately: 10.7 and 100.9 become 10 and 100. Values a
// hair below a whole pixel still count as that pixel, so 419.9995 gives 420. What lies outside the
// frame is then cut off: a rectangle from -40 with width 100 ends at 60, so 60 pixels remain from
// 0, and one from 1000 with width 200 keeps 1080 - 1000 = 80. When nothing is left, the result is
// the empty rectangle.
TEST(ScreenShotRectTest, TheCaptureRectangleIsClampedToTheFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { eng::Rect rect; Px expected; const char* what; };
    for (const Case& c : {
             Case{{0, 420, 1080, 1080}, {0, 420, 1080, 1080}, "inside"},
             Case{{10.7f, 20.2f, 100.9f, 50.5f}, {10, 20, 100, 50}, "whole pixels by truncation"},
             Case{{0, 419.9995f, 1079.9995f, 1079.9995f}, {0, 420, 1080, 1080}, "a rounding error short of a pixel"},
             Case{{-40, -30, 100, 100}, {0, 0, 60, 70}, "past the bottom left"},
             Case{{1000, 1800, 200, 300}, {1000, 1800, 80, 120}, "past the top right"},
             Case{{-10, -10, 2000, 3000}, {0, 0, 1080, 1920}, "larger than the frame"},
             Case{{1200, 0, 100, 100}, {}, "right of the frame"},
             Case{{0, -200, 100, 100}, {}, "below the frame"},
             Case{{0, 0, -50, 100}, {}, "negative width"},
             Case{{nan, 0, 100, 100}, {0, 0, 100, 100}, "NaN position counts as 0"},
             Case{{0, 0, nan, 100}, {}, "NaN size"},
         }) {
        EXPECT_EQ(HighResScreenShot::ClampToFrame(c.rect, 1080, 1920), c.expected) << c.what;
    }
}

// A 4 x 3 frame whose pixel (x, y) is (10x, 10y, 7, 255).
eng::Texture2D Frame() {
    eng::Texture2D frame(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Four bytes a pixel, row by row, with row 0 at the bottom. Since red encodes x and
            // green encodes y, any byte of a crop tells which frame pixel it came from.
            std::uint8_t* p = frame.pixels.data() + (y * 4 + x) * 4;
            p[0] = static_cast<std::uint8_t>(10 * x);
            p[1] = static_cast<std::uint8_t>(10 * y);
            p[2] = 7;
            p[3] = 255;
        }
    return frame;
}

TEST(ScreenShotRectTest, TheCropKeepsRgbOfTheRectangleRowsFromTheBottom) {
    // The crop covers the pixels (1, 1), (2, 1), (1, 2) and (2, 2), in that order. Each gives
    // three bytes, 12 in all, and the alpha of 255 must not appear among them.
    const auto rgb = HighResScreenShot::CropRgb(Frame(), {1, 1, 2, 2});
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{10, 10, 7, 20, 10, 7, 10, 20, 7, 20, 20, 7}));
    EXPECT_TRUE(HighResScreenShot::CropRgb(Frame(), {}).empty());
}

class ScreenShotFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GameObject* go = eng::World::Get().CreateObject("Scene");
        shot = go->AddComponent<HighResScreenShot>();
    }
    static std::filesystem::path Path() { return HighResScreenShot::ScreenShotNameForDevice(); }
    HighResScreenShot* shot = nullptr;
};

TEST_F(ScreenShotFileTest, ACaptureReplacesTheOneFileWhole) {
    EXPECT_EQ(Path(), eng::Folders::PersistentDataPath() / "screenshot.png");
    // The rectangle is set first and the frame is then passed in by hand, so the saving is tested
    // without drawing anything.
    shot->TakeScreenShotWithRect({0, 0, 4, 3});
    ASSERT_TRUE(shot->SaveCapture(Frame()));
    // The second capture is deliberately smaller than the first: leftovers of the 4 x 3 image
    // would show in the size read back.
    shot->TakeScreenShotWithRect({2, 1, 5, 5}); // runs off the frame: 2 x 2 remain
    ASSERT_TRUE(shot->SaveCapture(Frame()));
    EXPECT_EQ(shot->LastSavedScreenshotFilename(), Path().string());
    const auto image = eng::PngFile::Read(Path());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(image->pixels[0], 20) << "bottom left of the capture is frame pixel (2, 1)";
    EXPECT_EQ(image->pixels[1], 10);
    int files = 0;
    // Counting the entries works only if the persistent data folder held nothing else when the
    // test began.
    for (const auto& entry : std::filesystem::directory_iterator(eng::Folders::PersistentDataPath())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left beside it";
}

TEST_F(ScreenShotFileTest, ARectangleOutsideTheFrameWritesNothingAndSaysWhy) {
    shot->TakeScreenShotWithRect({0, 0, 4, 3});
    ASSERT_TRUE(shot->SaveCapture(Frame()));
    const auto before = std::filesystem::last_write_time(Path());
    // The log is captured only from here on, so the error found must come from the refused
    // rectangle and not from the good save before it.
    eng::LogCapture log;
    shot->TakeScreenShotWithRect({10, 10, 4, 3});
    EXPECT_FALSE(shot->SaveCapture(Frame()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "outside the frame"));
    // An unchanged write time shows that the file was not even rewritten with the same content;
    // the rectangle has to be refused before the file is touched.
    EXPECT_EQ(std::filesystem::last_write_time(Path()), before);
    EXPECT_EQ(eng::PngFile::Read(Path())->width(), 4) << "the earlier capture stays";
}

} // namespace
