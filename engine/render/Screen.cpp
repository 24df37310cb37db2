/*
 * Models the display as one process-wide ScreenState, filled from a DeviceProfile and then altered
 * by the setters. Turning or resizing the screen carries the safe area and cutouts along, so they
 * keep matching the pixel size. Changes of profile, orientation, size, safe area or cutouts raise
 * a counter that callers can compare to notice them. SetResolution passes the request to
 * resolutionRequest when one is installed; otherwise it applies the size itself.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace eng {

namespace {

struct ScreenState {
    std::string profile;
    int width = 0;
    int height = 0;
    float dpi = 96;
    Rect safeArea;
    std::vector<Rect> cutouts;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool rotates = true;
    bool fullScreen = true;
    int refreshRate = 60;
    std::vector<Resolution> resolutions;
    int sleepTimeout = SleepTimeout::SystemSetting;
    int targetFrameRate = -1;
    int changes = 0;
};

// Leaves sleepTimeout and targetFrameRate alone, as they are not part of a profile. The change
// count rises even if the profile equals the current one.
void FromProfile(const DeviceProfile& p, ScreenState& s) {
    s.profile = p.name;
    s.width = p.width;
    s.height = p.height;
    s.dpi = p.dpi;
    s.safeArea = p.safeArea;
    s.cutouts = p.cutouts;
    s.orientation = p.orientation;
    s.rotates = p.rotates;
    s.fullScreen = p.fullScreen;
    s.refreshRate = p.refreshRate;
    s.resolutions = p.resolutions;
    ++s.changes;
}

// The first call loads the portrait phone, so no getter sees the zero size of a bare ScreenState.
ScreenState& State() {
    static ScreenState s = [] {
        ScreenState first;
        FromProfile(DeviceProfile::PortraitPhone(), first);
        return first;
    }();
    return s;
}

// Numbers the orientations in turning order, so that the difference of two is the count of quarter
// turns between them.
int QuarterTurns(ScreenOrientation o) {
    switch (o) {
    case ScreenOrientation::Portrait: return 0;
    case ScreenOrientation::LandscapeLeft: return 1;
    case ScreenOrientation::PortraitUpsideDown: return 2;
    case ScreenOrientation::LandscapeRight: return 3;
    case ScreenOrientation::AutoRotation: break;
    }
    return 0;
}

// A rectangle of a screen `height` pixels high, after the device turns a
// quarter counter-clockwise: the old top edge becomes the left edge.
Rect TurnQuarter(const Rect& r, int height) {
    // The phone's cutout {390, 1840, 300, 80} on a height of 1920 becomes {0, 390, 80, 300}: from
    // the middle of the top edge to the left edge.
    return Rect{static_cast<float>(height) - r.y - r.height, r.x, r.height, r.width};
}

Rect ScaleRect(const Rect& r, float sx, float sy) { return Rect{r.x * sx, r.y * sy, r.width * sx, r.height * sy}; }

const ResetRegistration s_reset(100, [] { Screen::Reset(); });

} // namespace

std::function<void(int, int, bool)> Screen::resolutionRequest;

DeviceProfile DeviceProfile::PortraitPhone() {
    DeviceProfile p;
    p.name = "PortraitPhone";
    p.width = 1080;
    p.height = 1920;
    p.dpi = 440;
    p.safeArea = Rect{0, 0, 1080, 1840};
    // Centred, as (1080 - 300) / 2 is 390, and filling the 80 rows above the safe area: y counts
    // from the bottom.
    p.cutouts = {Rect{390, 1840, 300, 80}};
    p.orientation = ScreenOrientation::Portrait;
    p.rotates = true;
    p.fullScreen = true;
    p.resolutions = {{1080, 1920, 60}};
    return p;
}

DeviceProfile DeviceProfile::LandscapeTablet() {
    DeviceProfile p;
    p.name = "LandscapeTablet";
    p.width = 2048;
    p.height = 1536;
    p.dpi = 264;
    p.safeArea = Rect{0, 0, 2048, 1536};
    p.orientation = ScreenOrientation::LandscapeLeft;
    p.rotates = true;
    p.fullScreen = true;
    p.resolutions = {{2048, 1536, 60}};
    return p;
}

DeviceProfile DeviceProfile::Desktop() {
    DeviceProfile p;
    p.name = "Desktop";
    p.width = 1920;
    p.height = 1080;
    p.dpi = 96;
    p.safeArea = Rect{0, 0, 1920, 1080};
    p.orientation = ScreenOrientation::LandscapeLeft;
    p.rotates = false;
    p.fullScreen = false;
    p.resolutions = {{1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    return p;
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
Rect Screen::safeArea() { return State().safeArea; }
// Refers to the live state: later turns, resizes and profile changes show through it.
const std::vector<Rect>& Screen::cutouts() { return State().cutouts; }
ScreenOrientation Screen::orientation() { return State().orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenState& s = State();
    // AutoRotation names no fixed position to turn to, and a device that does not rotate keeps its
    // orientation.
    if (orientation == ScreenOrientation::AutoRotation || orientation == s.orientation || !s.rotates) return;
    // Adding 4 keeps the remainder from going negative: LandscapeRight (3) to Portrait (0) gives 1
    // turn, not -3.
    const int turns = (QuarterTurns(orientation) - QuarterTurns(s.orientation) + 4) % 4;
    for (int i = 0; i < turns; ++i) {
        s.safeArea = TurnQuarter(s.safeArea, s.height);
        for (Rect& c : s.cutouts) c = TurnQuarter(c, s.height);
        // Swapped after the rectangles, which need the height from before this turn; the next turn
        // then starts from the new height.
        std::swap(s.width, s.height);
    }
    s.orientation = orientation;
    ++s.changes;
}

const std::vector<Resolution>& Screen::resolutions() { return State().resolutions; }

Resolution Screen::currentResolution() { return {State().width, State().height, State().refreshRate}; }

void Screen::SetResolution(int width, int height, bool fullScreen, int /*refreshRate*/) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen.SetResolution: invalid size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    // Stored before the handler runs, so a handler that reads fullScreen() gets the new value.
    State().fullScreen = fullScreen;
    // With a handler installed the size stays as it is until SetSize is called.
    if (resolutionRequest) resolutionRequest(width, height, fullScreen);
    else SetSize(width, height);
}

bool Screen::fullScreen() { return State().fullScreen; }
void Screen::SetFullScreen(bool value) { State().fullScreen = value; }

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }
int Screen::targetFrameRate() { return State().targetFrameRate; }
void Screen::SetTargetFrameRate(int value) { State().targetFrameRate = value; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    if (width <= 0 || height <= 0) return;
    // An unchanged size does not count as a change.
    if (width == s.width && height == s.height) return;
    if (s.width > 0 && s.height > 0) {
        const float sx = static_cast<float>(width) / static_cast<float>(s.width);
        const float sy = static_cast<float>(height) / static_cast<float>(s.height);
        // Going from 1080 x 1920 to 540 x 960 halves both axes: a safe area 1840 high becomes 920.
        s.safeArea = ScaleRect(s.safeArea, sx, sy);
        for (Rect& c : s.cutouts) c = ScaleRect(c, sx, sy);
    } else {
        // There is no old size to scale from, and dividing by it would fail, so the whole screen
        // becomes the safe area.
        s.safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    s.width = width;
    s.height = height;
    ++s.changes;
}

// Unlike size, safe area and cutouts, the density does not raise the change count.
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
    ++State().changes;
}

void Screen::SetCutouts(std::vector<Rect> cutouts) {
    State().cutouts = std::move(cutouts);
    ++State().changes;
}

void Screen::UseProfile(const DeviceProfile& profile) { FromProfile(profile, State()); }
const std::string& Screen::profileName() { return State().profile; }
int Screen::changeCount() { return State().changes; }

void Screen::Reset() {
    // The count survives the reset and then rises by one; restarting it could repeat a number a
    // caller remembers and hide the change.
    const int changes = State().changes;
    // Replacing everything also restores sleepTimeout and targetFrameRate, which FromProfile would
    // leave.
    State() = ScreenState{};
    State().changes = changes;
    FromProfile(DeviceProfile::PortraitPhone(), State());
    // The handler lives outside ScreenState, so it is cleared separately.
    resolutionRequest = nullptr;
}

} // namespace eng
