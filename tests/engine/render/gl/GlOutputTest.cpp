// Frames leaving the GPU: screenshots, render textures, read-backs; and the
// back end's own life (restarts, resizes, lazy uploads).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/PngFile.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "tests/engine/render/gl/GlTestScene.h"

// The test's own reader, so a flip made twice inside PngFile cannot hide.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng::gltest {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

std::filesystem::path TempDir(const char* name) {
    const auto dir = Folders::TemporaryCachePath() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class GlOutputTest : public GlTest {};

TEST_F(GlOutputTest, ScreenshotIsAPngOfTheFrameWithTopRowsFirst) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // Near the top left, so a missing or doubled flip moves it.
    const Vector3 at(-2.0f, 3.5f, 0.0f);
    MakeCube(at, Color(1, 0.5f, 0), 0, "Unlit/Color");
    Frame();
    const auto path = TempDir("shots") / "shot.png";
    ASSERT_TRUE(RenderBackend::CaptureScreenshot(path));

    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const Vector3 p = cam->WorldToScreenPoint(at);
    const int row = kHeight - 1 - static_cast<int>(p.y); // the file's rows run top down
    const stbi_uc* px = data + (static_cast<std::size_t>(row) * w + static_cast<int>(p.x)) * 4;
    EXPECT_EQ(px[0], 255);
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
    EXPECT_EQ(px[3], 255);
    // The bottom row of the file is the background (the cube is near the top).
    const stbi_uc* bottom = data + (static_cast<std::size_t>(h - 1) * w + static_cast<int>(p.x)) * 4;
    EXPECT_NEAR(bottom[0], 26, 1);
    EXPECT_NEAR(bottom[2], 77, 1);
    stbi_image_free(data);

    // PngFile reads it back the runtime's way up.
    auto image = PngFile::Read(path);
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(PixelOf(*image, *cam, at), Color(1, 0.5f, 0)));
    // No temporary file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(path.parent_path())) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(GlOutputTest, ScreenshotAlphaIsOpaqueWhatEverTheBackground) {
    MakeCamera({0, 0, -10}, Color(0.2f, 0.4f, 0.6f, 0.0f));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_FLOAT_EQ(frame->GetPixel(5, 5).a, 1.0f);
}

TEST_F(GlOutputTest, ScreenshotToAnUnwritablePlaceFailsWithAnError) {
    MakeCamera({0, 0, -10}, kBackground);
    Frame();
    const auto blocker = TempDir("blocked") / "file";
    ASSERT_TRUE(Files::WriteAll(blocker, "x"));
    LogCapture log;
    EXPECT_FALSE(RenderBackend::CaptureScreenshot(blocker / "shot.png"));
    EXPECT_GT(log.Count(LogLevel::Error), 0u);
}

TEST_F(GlOutputTest, FrameFollowsTheScreenSize) {
    Screen::SetSize(100, 50);
    MakeCamera({0, 0, -10}, kBackground);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_EQ(frame->width(), 100);
    EXPECT_EQ(frame->height(), 50);
    EXPECT_TRUE(Near(frame->GetPixel(99, 49), kBackground));
}

TEST_F(GlOutputTest, CameraRendersIntoARenderTextureAndItsPixelsReadBack) {
    Camera* screenCam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    Camera* photo = MakeCamera({20, 0, -10}, kBackground, 2.0f);
    photo->SetEnabled(false);
    MakeCube({20.5f, 0.5f, 0}, Color(0, 1, 0), 0, "Unlit/Color");
    auto target = std::make_shared<RenderTexture>(64, 32);
    auto pixels = RenderBackend::RenderToTexture(*photo, target);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 64);
    EXPECT_EQ(pixels->height(), 32);
    EXPECT_EQ(photo->targetTexture, nullptr);
    photo->targetTexture = target; // to project into the texture's pixels
    EXPECT_TRUE(Near(PixelOf(*pixels, *photo, {20.5f, 0.5f, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(pixels->GetPixel(1, 1), kBackground));
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadPixels(*target), *photo, {20.5f, 0.5f, 0}), Color(0, 1, 0)));
    (void)screenCam;
}

TEST_F(GlOutputTest, FramePhaseFillsTheReadbackOfAWantedRenderTexture) {
    MakeCamera({0, 0, -10}, Color(0, 0, 0));
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    auto target = std::make_shared<RenderTexture>(40, 40);
    target->readbackWanted = true;
    cam->targetTexture = target;
    MakeCube({0, 0, 0}, Color(1, 0, 0), 0, "Unlit/Color");
    Frame();
    ASSERT_TRUE(target->readback);
    EXPECT_TRUE(Near(PixelOf(*target->readback, *cam, {0, 0, 0}), Color(1, 0, 0)));
    // The texture camera did not draw on the screen.
    EXPECT_TRUE(Near(RenderBackend::ReadFrame()->GetPixel(5, 5), Color(0, 0, 0)));
}

TEST_F(GlOutputTest, RenderTextureCanBeDrawnAsAMaterialsTexture) {
    Camera* screenCam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    screenCam->cullingMask = 1 << 0;
    Camera* texCam = MakeCamera({0, 0, -10}, Color(0, 0, 1));
    texCam->cullingMask = 1 << 5;
    texCam->targetTexture = std::make_shared<RenderTexture>(16, 16);
    auto m = MakeMaterial("Unlit/Texture", Color::White());
    m->SetMainTexture(texCam->targetTexture);
    MakeMesh(PrimitiveType::Quad, {0, 0, 0}, m, 0, Vector3(2.0f));
    Frame(); // texture cameras draw first, so the quad shows this frame's picture
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *screenCam, {0, 0, 0}), Color(0, 0, 1)));
}

TEST_F(GlOutputTest, ResizedRenderTextureIsRemade) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    cam->SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(8, 8);
    RenderBackend::RenderToTexture(*cam, target);
    target->Resize(24, 12);
    auto pixels = RenderBackend::RenderToTexture(*cam, target);
    EXPECT_EQ(pixels->width(), 24);
    EXPECT_EQ(pixels->height(), 12);
    EXPECT_TRUE(Near(pixels->GetPixel(23, 11), kBackground));
}

TEST_F(GlOutputTest, MeshesUploadOnceAndAgainAfterARestart) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    for (int i = 0; i < 5; ++i) MakeCube({-2.0f + i, 0, 0}, Color(1, 1, 1), 0, "Unlit/Color");
    Frame();
    Frame();
    // Five renderers share the one cube primitive.
    EXPECT_EQ(RenderBackend::stats().meshUploads, 1);
    EXPECT_EQ(RenderBackend::stats().drawCalls, 5);

    // A new context: the old buffers are stale and must be made again, not reused.
    std::string why;
    ASSERT_TRUE(RenderBackend::StartHeadless(&why)) << why;
    Frame();
    EXPECT_EQ(RenderBackend::stats().meshUploads, 1);
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Color(1, 1, 1)));
}

TEST_F(GlOutputTest, StoppedBackEndDrawsNothingAndReadsNothing) {
    RenderBackend::Shutdown();
    EXPECT_FALSE(RenderBackend::running());
    EXPECT_FALSE(static_cast<bool>(Camera::renderCallback));
    MakeCamera({0, 0, -10}, kBackground);
    Frame();
    LogCapture log;
    EXPECT_EQ(RenderBackend::ReadFrame(), nullptr);
    EXPECT_FALSE(RenderBackend::CaptureScreenshot(TempDir("stopped") / "x.png"));
    EXPECT_GT(log.Count(LogLevel::Error), 0u);
}

// Mesa's software driver would otherwise queue frame after frame and draw
// them all later: each headless frame is finished before the next begins.
TEST_F(GlOutputTest, EveryHeadlessFrameIsFinishedAtItsEnd) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MakeCube({0, 0, 0}, Color(1, 0, 0));
    std::vector<GLsync> fences;
    cam->AddPostRender([&](Camera&) { fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)); });
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        ASSERT_EQ(fences.size(), static_cast<std::size_t>(frame));
        GLint status = 0;
        glGetSynciv(fences.back(), GL_SYNC_STATUS, sizeof(status), nullptr, &status);
        EXPECT_EQ(status, GL_SIGNALED) << "frame " << frame << " was still queued when it returned";
        EXPECT_EQ(RenderBackend::stats().finishedFrames, frame);
    }
    for (GLsync f : fences) glDeleteSync(f);
    // A frame with no camera is finished too.
    cam->SetEnabled(false);
    Frame();
    EXPECT_EQ(RenderBackend::stats().finishedFrames, 4);
    // Stopped, the back end has nothing to wait for.
    RenderBackend::Shutdown();
    Frame();
    EXPECT_EQ(RenderBackend::stats().finishedFrames, 4);
}

TEST_F(GlOutputTest, HeadlessContextIsCoreProfileThreeThreeOrLater) {
    EXPECT_TRUE(RenderBackend::headless());
    const std::string d = RenderBackend::description();
    ASSERT_FALSE(d.empty());
    const int major = d[0] - '0', minor = d[2] - '0';
    EXPECT_TRUE(major > 3 || (major == 3 && minor >= 3)) << d;
}

TEST(PngFileTest, EncodeAndDecodeKeepPixelsAndOrientation) {
    Texture2D image(3, 2);
    image.SetPixel(0, 0, Color(1, 0, 0, 1));        // bottom left
    image.SetPixel(2, 1, Color(0, 0, 1, 0.5f));     // top right
    const auto bytes = PngFile::Encode(image.pixels, 3, 2);
    ASSERT_FALSE(bytes.empty());
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(data[(1 * 3 + 0) * 4 + 0], 255); // file row 1 is the bottom
    EXPECT_EQ(data[(0 * 3 + 2) * 4 + 2], 255); // file row 0 is the top
    EXPECT_EQ(data[(0 * 3 + 2) * 4 + 3], 128);
    stbi_image_free(data);
    auto back = PngFile::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, image.pixels);
}

TEST(PngFileTest, RgbPixelsEncodeWithoutAlphaAndBottomRowLast) {
    // 2 x 2: bottom row red, green; top row blue, white.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const auto bytes = PngFile::EncodeRgb(rgb, 2, 2);
    ASSERT_FALSE(bytes.empty());
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(n, 3) << "no alpha channel in the file";
    const std::vector<std::uint8_t> fileOrder(data, data + 12);
    stbi_image_free(data);
    EXPECT_EQ(fileOrder, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    LogCapture log;
    EXPECT_TRUE(PngFile::EncodeRgb(rgb, 3, 2).empty()) << "fewer pixels than the size asks";
    EXPECT_GT(log.Count(LogLevel::Error), 0u);
}

TEST(PngFileTest, BadInputIsRefused) {
    LogCapture log;
    std::vector<std::uint8_t> few(8, 0);
    EXPECT_TRUE(PngFile::Encode(few, 4, 4).empty());
    EXPECT_EQ(PngFile::Decode(few), nullptr);
    EXPECT_GT(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace eng::gltest

namespace eng::gltest {
namespace {

TEST_F(GlOutputTest, AnOverlayDrawsOverTheScreenAfterTheCameras) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 1));
    (void)cam;
    Frame();
    RenderBackend::DrawOverlay([] {
        // A scissored clear stands in for an overlay's drawing: the bottom-left quarter turns red.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kWidth / 2, kHeight / 2);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(frame->GetPixel(5, 5), Color(1, 0, 0)));
    EXPECT_TRUE(Near(frame->GetPixel(kWidth - 5, kHeight - 5), Color(0, 0, 1)));
    RenderBackend::Shutdown();
    bool ran = false;
    RenderBackend::DrawOverlay([&] { ran = true; }); // stopped: nothing runs
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace eng::gltest
