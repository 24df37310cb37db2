#pragma once
// Captures a rectangle of the rendered screen to "<persistent>/screenshot.png"
// (one file, replaced by each capture). A request made during a frame is
// served after that frame's rendering; the rectangle is clamped to the
// frame, and the file is written whole through a temporary file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
class Texture2D;
} // namespace eng

class HighResScreenShot : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<HighResScreenShot>& t);

    // The part of a frame a capture takes: whole pixels inside the frame.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const PixelRect&) const = default;
    };

    // How far from a whole pixel a rectangle's value may lie and count as it.
    static constexpr double kWholePixelTolerance = 1e-3;

    int resWidth = 1536;
    int resHeight = 2048;
    bool takeShot = false;
    // Kept for the scenes that set them; the capture reads the screen.
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::Camera> cam2;

    const eng::Rect& CaptureRect() const { return _captureRect; }
    const std::string& LastSavedScreenshotFilename() const { return _lastSavedScreenshotFilename; }

    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- action targets ----
    void TakeScreenShot();
    // Captures the frame being drawn once it is drawn.
    void DoCapture() { takeShot = true; }
    void TakeScreenShotWithRect(const eng::Rect& rect);

    static std::string ScreenShotNameForDevice();
    static std::string ScreenShotName(int /*width*/, int /*height*/) { return ScreenShotNameForDevice(); }

    // The rectangle's whole pixels (position and size truncated) that lie in
    // a frame of frameWidth x frameHeight.
    static PixelRect ClampToFrame(const eng::Rect& rect, int frameWidth, int frameHeight);
    // The frame's pixels in the rectangle as RGB, 3 bytes each, rows from the bottom.
    static std::vector<std::uint8_t> CropRgb(const eng::Texture2D& frame, const PixelRect& rect);
    // Writes the capture of the frame to ScreenShotNameForDevice(); false (logged)
    // when nothing of the rectangle lies in the frame or the file cannot be written.
    bool SaveCapture(const eng::Texture2D& frame);

private:
    // After rendering: reads the frame and saves it when a capture waits.
    void AfterRender();

    eng::Rect _captureRect;
    std::string _lastSavedScreenshotFilename;
    bool _captureThisFrame = false;
    int _hook = 0;
};
