/*
 * Turns a request into a file in three stages within a frame. A request sets takeShot, LateUpdate
 * arms the capture, and the hook after rendering clears both flags, reads the frame back and hands
 * it to SaveCapture, which clamps, crops, encodes and writes. The rectangle stays from one request
 * to the next, so DoCapture reuses the last one set.
 */
#include "game/photo/HighResScreenShot.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/RenderBackend.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "game/core/D.h"

void HighResScreenShot::Reflect(eng::TypeBuilder<HighResScreenShot>& t) {
    t.Base<eng::Behaviour>()
        .Field("resWidth", &HighResScreenShot::resWidth)
        .Field("resHeight", &HighResScreenShot::resHeight)
        .Field("takeShot", &HighResScreenShot::takeShot)
        .Field("cam", &HighResScreenShot::cam)
        .Field("cam2", &HighResScreenShot::cam2)
        .Target("DoCapture", &HighResScreenShot::DoCapture)
        .Target("TakeScreenShot", &HighResScreenShot::TakeScreenShot);
}

std::string HighResScreenShot::ScreenShotNameForDevice() {
    return (eng::Folders::PersistentDataPath() / "screenshot.png").string();
}

void HighResScreenShot::Start() {
    resWidth = eng::Screen::width();
    resHeight = eng::Screen::height();
    // Until a caller sets a rectangle, a capture takes the whole screen.
    _captureRect = {0.0f, 0.0f, static_cast<float>(resWidth), static_cast<float>(resHeight)};
}

void HighResScreenShot::OnEnable() {
    if (!_hook) _hook = eng::World::Get().AddHook(eng::FramePhase::PostRender, [this] { AfterRender(); });
}

void HighResScreenShot::OnDisable() {
    // The hook holds a bare pointer to this object, so it must not outlive the enabled state. A
    // handle of 0 means that none is registered.
    if (_hook) eng::World::Get().RemoveHook(_hook);
    _hook = 0;
    // Only the armed stage is dropped; takeShot stays, so a waiting request is armed again by a
    // later LateUpdate.
    _captureThisFrame = false;
}

void HighResScreenShot::LateUpdate() {
    if (takeShot) _captureThisFrame = true;
}

void HighResScreenShot::TakeScreenShot() {
    TakeScreenShotWithRect({0.0f, 0.0f, static_cast<float>(resWidth), static_cast<float>(resHeight)});
}

void HighResScreenShot::TakeScreenShotWithRect(const eng::Rect& rect) {
    _captureRect = rect;
    takeShot = true;
}

HighResScreenShot::PixelRect HighResScreenShot::ClampToFrame(const eng::Rect& rect, int frameWidth, int frameHeight) {
    // Truncation as the capture sizes its texture, except that a value a
    // rounding error short of a whole pixel (a layout size scaled to pixels)
    // counts as that pixel; NaN counts as nothing.
    const auto whole = [](float v) {
        if (!std::isfinite(v)) return 0.0;
        const double d = static_cast<double>(v), nearest = std::round(d);
        // With the tolerance of 0.001, 1535.9995 counts as 1536, while 1535.5 is cut to 1535.
        return std::fabs(d - nearest) < kWholePixelTolerance ? nearest : std::trunc(d);
    };
    const double x0 = whole(rect.x), y0 = whole(rect.y);
    // The far edges are clamped separately from the near ones, so a part outside the frame is cut
    // off, not shifted in: x = -10 with width 30 becomes x = 0 with width 20.
    const double x1 = x0 + whole(rect.width), y1 = y0 + whole(rect.height);
    PixelRect out;
    // Clamped as a double before the cast, because converting a value outside the range of int is
    // undefined. The inner max keeps the upper bound from falling below the lower one.
    out.x = static_cast<int>(std::clamp(x0, 0.0, static_cast<double>(std::max(frameWidth, 0))));
    out.y = static_cast<int>(std::clamp(y0, 0.0, static_cast<double>(std::max(frameHeight, 0))));
    out.width = static_cast<int>(std::clamp(x1, 0.0, static_cast<double>(std::max(frameWidth, 0)))) - out.x;
    out.height = static_cast<int>(std::clamp(y1, 0.0, static_cast<double>(std::max(frameHeight, 0)))) - out.y;
    // Every empty result becomes the same all-zero rectangle, so empty ones compare equal.
    if (out.empty()) out = {};
    return out;
}

std::vector<std::uint8_t> HighResScreenShot::CropRgb(const eng::Texture2D& frame, const PixelRect& rect) {
    std::vector<std::uint8_t> rgb;
    if (rect.empty()) return rgb;
    rgb.reserve(static_cast<std::size_t>(rect.width) * rect.height * 3);
    for (int row = rect.y; row < rect.y + rect.height; ++row) {
        // The rectangle must already lie inside the frame, as ClampToFrame leaves it. The frame
        // has 4 bytes a pixel: in a frame 100 wide, row 2 and x = 5 start at byte (200 + 5) * 4 =
        // 820. The fourth byte of each pixel is left out.
        const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(row) * frame.width() + rect.x) * 4;
        for (int col = 0; col < rect.width; ++col, p += 4) rgb.insert(rgb.end(), p, p + 3);
    }
    return rgb;
}

bool HighResScreenShot::SaveCapture(const eng::Texture2D& frame) {
    const PixelRect rect = ClampToFrame(_captureRect, frame.width(), frame.height());
    if (rect.empty()) {
        D::Error("Screenshot: the capture rectangle", _captureRect.x, _captureRect.y, _captureRect.width,
                 _captureRect.height, "lies outside the frame of", frame.width(), "x", frame.height());
        return false;
    }
    const std::vector<std::uint8_t> png = eng::PngFile::EncodeRgb(CropRgb(frame, rect), rect.width, rect.height);
    const std::string path = ScreenShotNameForDevice();
    if (png.empty() || !eng::Files::WriteBytes(path, png)) {
        D::Error("Screenshot: could not write", path);
        return false;
    }
    // Set only after a successful write, so a failed capture leaves the name of the last good one.
    _lastSavedScreenshotFilename = path;
    return true;
}

void HighResScreenShot::AfterRender() {
    if (!_captureThisFrame) return;
    // Cleared before the read, so a frame that cannot be read drops the request and is not retried
    // every frame.
    _captureThisFrame = false;
    takeShot = false;
    if (const auto frame = eng::RenderBackend::ReadFrame()) SaveCapture(*frame);
}

ENG_REGISTER_TYPE(HighResScreenShot);
