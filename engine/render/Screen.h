#pragma once
// The screen the game draws on: size in pixels, density, the safe area and
// display cutouts, orientation, the offered resolutions, full-screen, frame
// rate and sleep settings. Process-wide; tests pick a device profile.
//
// Rectangles are in pixels with the origin at the bottom left. The window
// back end calls SetSize when the window changes size and fills
// resolutionRequest to carry out SetResolution; without it a request takes
// effect at once.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

// Quarter turns of the device from Portrait, counter-clockwise:
// Portrait 0, LandscapeLeft 1, PortraitUpsideDown 2, LandscapeRight 3.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// A device to simulate: everything Screen reports, in the profile's own orientation.
struct DeviceProfile {
    std::string name;
    int width = 0;
    int height = 0;
    float dpi = 96;
    Rect safeArea;                  // in pixels of width x height
    std::vector<Rect> cutouts;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool rotates = true;            // SetOrientation turns the screen (false for desktops)
    bool fullScreen = true;
    int refreshRate = 60;
    std::vector<Resolution> resolutions;

    // 1080 x 1920 at 440 dpi, portrait, an 80-pixel notch at the top centre
    // (safe area 0, 0, 1080, 1840). The default.
    static DeviceProfile PortraitPhone();
    // 2048 x 1536 at 264 dpi, landscape, no insets.
    static DeviceProfile LandscapeTablet();
    // 1920 x 1080 at 96 dpi, windowed, does not rotate; offers 1280x720 to 1920x1080.
    static DeviceProfile Desktop();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static const std::vector<Rect>& cutouts();
    static ScreenOrientation orientation();
    // A concrete orientation turns a rotating screen: size, safe area and
    // cutouts turn with it. AutoRotation keeps the current one.
    static void SetOrientation(ScreenOrientation orientation);

    // Full-screen modes the device offers, smallest first.
    static const std::vector<Resolution>& resolutions();
    // The screen's size now with the device's refresh rate.
    static Resolution currentResolution();
    // Asks for a screen size (and full-screen mode). Ignored (logged) when
    // either side is not positive.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    static bool fullScreen();
    static void SetFullScreen(bool value);

    // Seconds without input before the device dims, or SleepTimeout::NeverSleep / SystemSetting.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    // Frames per second to aim for; -1 is the platform's default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int value);

    // The screen now has this size (window resize). The safe area and the
    // cutouts scale with it.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void SetCutouts(std::vector<Rect> cutouts);

    // Becomes the given device (its orientation, size, insets, resolutions, full-screen mode).
    static void UseProfile(const DeviceProfile& profile);
    static const std::string& profileName();

    // Rises on every change of size, orientation, safe area or cutouts, so
    // layouts can tell that they are stale.
    static int changeCount();

    // Filled by the window back end: carries out SetResolution (and calls
    // SetSize once the window has the new size).
    static std::function<void(int width, int height, bool fullScreen)> resolutionRequest;

    // The default profile and settings.
    static void Reset();
};

} // namespace eng
