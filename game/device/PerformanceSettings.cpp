/*
 * Applies anti-aliasing, resolution and frame rate to the engine, at start-up from defaults or
 * stored choices and later from the settings page. Instance() only creates the object; Init has to
 * be called with the defaults and takes effect once. Stored and chosen resolutions go through
 * TrySetResolution, which accepts a size only from the list GetValidResolutions builds. The
 * current values live in the engine, so the object itself keeps nothing but the initialised flag.
 */
#include "game/device/PerformanceSettings.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Reset.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/store/SettingsStore.h"
#include "game/core/D.h"
#include "game/device/CommonPlayerPrefs.h"
#include "game/orientation/OrientationOverrideManager.h"

namespace QLCommon {

namespace {
std::unique_ptr<PerformanceSettings> s_instance;
// After a reset the next Instance() call makes a new object whose Init runs again; references
// taken earlier no longer hold.
const eng::ResetRegistration s_reset(100, [] { s_instance.reset(); });

PerformanceSettings::Resolution ScreenNow() { return {eng::Screen::width(), eng::Screen::height()}; }
} // namespace

PerformanceSettings& PerformanceSettings::Instance() {
    if (!s_instance) s_instance = std::make_unique<PerformanceSettings>();
    return *s_instance;
}

int PerformanceSettings::currentAALevel() const { return eng::QualitySettings::antiAliasing(); }

bool PerformanceSettings::IsValidAALevel(int level) { return level == 0 || level == 2 || level == 4 || level == 8; }

bool PerformanceSettings::IsValidFrameRate(int value) { return value >= MIN_FRAME_RATE && value <= MAX_FRAME_RATE; }

void PerformanceSettings::Init(int defaultAALevel, int defaultFrameRate) {
    if (_isInitialised) return;
    int frameRate = defaultFrameRate;
    if (OrientationOverrideManager::IsLandscape()) {
        using eng::SettingsStore;
        int aa = defaultAALevel;
        if (SettingsStore::HasKey(CommonPlayerPrefs::ANTI_ALIASING)) {
            aa = SettingsStore::GetInt(CommonPlayerPrefs::ANTI_ALIASING);
            if (!IsValidAALevel(aa)) {
                D::Error("PerformanceSettings: stored anti-aliasing level", aa, "is not 0, 2, 4 or 8; using", defaultAALevel);
                aa = defaultAALevel;
            }
        }
        SetAntiAliasingLevel(aa);
        // Both halves must be stored, or the size is ignored. A stored size that is not on offer
        // is refused and leaves the screen as it is, which is why the minimum is still enforced
        // afterwards.
        if (SettingsStore::HasKey(CommonPlayerPrefs::RESOLUTION_X) && SettingsStore::HasKey(CommonPlayerPrefs::RESOLUTION_Y))
            TrySetResolution(SettingsStore::GetInt(CommonPlayerPrefs::RESOLUTION_X),
                             SettingsStore::GetInt(CommonPlayerPrefs::RESOLUTION_Y));
        ConstrainResolution();
        if (SettingsStore::HasKey(CommonPlayerPrefs::FRAME_RATE)) {
            const int stored = SettingsStore::GetInt(CommonPlayerPrefs::FRAME_RATE);
            if (IsValidFrameRate(stored)) frameRate = stored;
            else D::Error("PerformanceSettings: stored frame rate", stored, "is out of range; using", defaultFrameRate);
        }
    } else {
        SetAntiAliasingLevel(defaultAALevel);
        ConstrainResolution();
    }
    SetFrameRate(frameRate);
    _isInitialised = true;
}

void PerformanceSettings::SetAntiAliasingLevel(int level) { eng::QualitySettings::SetAntiAliasing(level); }

void PerformanceSettings::SetFrameRate(int value) { eng::Screen::SetTargetFrameRate(value); }

bool PerformanceSettings::SetResolution(Resolution resolution) {
    eng::Screen::SetResolution(resolution.width, resolution.height, eng::Screen::fullScreen());
    // Success means the screen reports the requested size straight after the call.
    return ScreenNow() == resolution;
}

bool PerformanceSettings::TrySetResolution(int width, int height) {
    const Resolution wanted{width, height};
    const std::vector<Resolution> valid = GetValidResolutions(MIN_RESOLUTION);
    // Exact match only: a size close to an offered one is refused, not rounded.
    if (std::find(valid.begin(), valid.end(), wanted) == valid.end()) return false;
    return SetResolution(wanted);
}

void PerformanceSettings::ConstrainResolution() {
    if (std::min(eng::Screen::width(), eng::Screen::height()) < MIN_RESOLUTION) SetNearestResolution(eng::Screen::height());
}

void PerformanceSettings::SetNearestResolution(int height) {
    const std::vector<Resolution> valid = GetValidResolutions(MIN_RESOLUTION);
    if (valid.empty()) return;
    // Only heights are compared, and a tie keeps the earlier entry. For height 300 with 640 x 480
    // and 1024 x 768 on offer, the distances are 180 and 468, so 640 x 480 wins.
    const Resolution* best = &valid.front();
    for (const Resolution& r : valid)
        if (std::abs(r.height - height) < std::abs(best->height - height)) best = &r;
    SetResolution(*best);
}

bool PerformanceSettings::IsAcceptableResolution(int width, int height, int minResolution) {
    return std::min(width, height) >= minResolution;
}

std::vector<PerformanceSettings::Resolution> PerformanceSettings::FindDivisibleResolutions(
    std::vector<Resolution> validResolutions, Resolution screen, int minResolution) {
    int n = 1;
    // The largest common divisor of 8, 4 and 2 gives the finest steps that keep whole pixels and
    // the aspect ratio. For 1920 x 1080, n is 8 and a minimum of 320 drops 240 x 135 and 480 x
    // 270, leaving six sizes from 720 x 405 up. An odd side leaves n at 1, so only the full size
    // is tried.
    for (int d : {8, 4, 2})
        if (screen.width % d == 0 && screen.height % d == 0) {
            n = d;
            break;
        }
    for (int k = 1; k <= n; ++k) {
        const Resolution r{screen.width * k / n, screen.height * k / n};
        if (IsAcceptableResolution(r.width, r.height, minResolution)) validResolutions.push_back(r);
    }
    return validResolutions;
}

std::vector<PerformanceSettings::Resolution> PerformanceSettings::GetValidResolutions(int minResolution) {
    std::vector<Resolution> valid;
    for (const eng::Resolution& mode : eng::Screen::resolutions()) {
        const Resolution r{mode.width, mode.height};
        // Modes that share a width and height are listed once.
        if (IsAcceptableResolution(r.width, r.height, minResolution) && std::find(valid.begin(), valid.end(), r) == valid.end())
            valid.push_back(r);
    }
    if (valid.empty()) valid = FindDivisibleResolutions(std::move(valid), ScreenNow(), minResolution);
    // Last resort: the current size is returned even if it is below the minimum, so callers always
    // get at least one entry.
    if (valid.empty()) valid.push_back(ScreenNow());
    return valid;
}

int PerformanceSettings::GetCurrentResolutionIdx(const std::vector<Resolution>& resolutions) {
    const Resolution now = ScreenNow();
    int best = -1;
    for (int i = 0; i < static_cast<int>(resolutions.size()); ++i) {
        const Resolution& r = resolutions[static_cast<std::size_t>(i)];
        if (best < 0) {
            best = i;
            continue;
        }
        const Resolution& b = resolutions[static_cast<std::size_t>(best)];
        const int dw = std::abs(r.width - now.width), bw = std::abs(b.width - now.width);
        const int dh = std::abs(r.height - now.height), bh = std::abs(b.height - now.height);
        // Height matters only when the widths are equally close. With the screen at 1280 x 720,
        // 1280 x 1024 beats 1366 x 720, because 0 is less than 86 in width; full ties keep the
        // earlier entry.
        if (dw < bw || (dw == bw && dh < bh)) best = i;
    }
    return best;
}

void PerformanceSettings::SetAndSaveAntiAliasingLevel(int level) {
    // The level is not checked here; Init tests the stored value when it reads it back.
    SetAntiAliasingLevel(level);
    eng::SettingsStore::SetInt(CommonPlayerPrefs::ANTI_ALIASING, level);
}

void PerformanceSettings::SetAndSaveResolution(Resolution resolution) {
    // Nothing is stored unless the screen took the size, so a refused choice does not come back at
    // the next start.
    if (!TrySetResolution(resolution.width, resolution.height)) return;
    eng::SettingsStore::SetInt(CommonPlayerPrefs::RESOLUTION_X, resolution.width);
    eng::SettingsStore::SetInt(CommonPlayerPrefs::RESOLUTION_Y, resolution.height);
}

void PerformanceSettings::SetAndSaveFrameRate(int value) {
    SetFrameRate(value);
    eng::SettingsStore::SetInt(CommonPlayerPrefs::FRAME_RATE, value);
}

} // namespace QLCommon
