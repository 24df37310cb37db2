// Frame buffers larger than the driver draws: the screen and render textures
// are refused before the driver sees their size, frames go on drawing and
// reading nothing (logged), and a size that fits again draws again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace eng::gltest {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

using GlLimitsTest = GlTest;

TEST_F(GlLimitsTest, TheDriversLargestScreenIsKnownWhileRunningOnly) {
    const auto [w, h] = RenderBackend::MaxScreenSize();
    EXPECT_GE(w, kWidth);
    EXPECT_GE(h, kHeight);
    std::string why;
    EXPECT_TRUE(RenderBackend::CheckScreen(&why)) << why;

    RenderBackend::Shutdown();
    EXPECT_EQ(RenderBackend::MaxScreenSize(), std::make_pair(0, 0));
    EXPECT_FALSE(RenderBackend::CheckScreen(&why));
    EXPECT_NE(why.find("not running"), std::string::npos) << why;
}

TEST_F(GlLimitsTest, AScreenBeyondTheDriverIsRefusedAndOneThatFitsDrawsAgain) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    const auto [maxW, maxH] = RenderBackend::MaxScreenSize();
    // One side past the limit, one side far past it (its area does not fit an int).
    for (const auto& [w, h] : {std::make_pair(maxW + 1, 16), std::make_pair(16, 100000000)}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Screen::SetSize(w, h);
        LogCapture log;
        std::string why;
        EXPECT_FALSE(RenderBackend::CheckScreen(&why));
        EXPECT_NE(why.find("larger than this OpenGL driver draws"), std::string::npos) << why;
        Frame();
        EXPECT_EQ(RenderBackend::ReadFrame(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No frame to read"));
    }

    Screen::SetSize(kWidth, kHeight);
    std::string why;
    EXPECT_TRUE(RenderBackend::CheckScreen(&why)) << why;
    Frame();
    auto frame = RenderBackend::ReadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), kWidth);
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), kBackground));
}

TEST_F(GlLimitsTest, ARenderTextureBeyondTheDriverDrawsAndReadsNothing) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    cam->SetEnabled(false);
    const auto [maxW, maxH] = RenderBackend::MaxScreenSize();
    for (const auto& [w, h] : {std::make_pair(maxW + 1, 4), std::make_pair(4, 100000000)}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        auto target = std::make_shared<RenderTexture>(w, h);
        target->readbackWanted = true;
        LogCapture log;
        EXPECT_EQ(RenderBackend::RenderToTexture(*cam, target), nullptr);
        EXPECT_EQ(target->readback, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is larger than this driver draws"));
        // The same texture drawn again is not made again (one error, not one a frame).
        EXPECT_EQ(RenderBackend::ReadPixels(*target), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 3u); // made once, read twice
        // Resized to fit, it draws.
        target->Resize(8, 8);
        auto pixels = RenderBackend::RenderToTexture(*cam, target);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(Near(pixels->GetPixel(7, 7), kBackground));
    }
}

} // namespace
} // namespace eng::gltest
