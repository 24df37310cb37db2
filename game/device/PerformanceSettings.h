#pragma once
// Display quality, set once per process: anti-aliasing, screen resolution
// and target frame rate; and the lists and operations of the settings page.
// The player's stored choices count only in landscape; in portrait the
// defaults given at start-up apply. Stored values the device cannot honour
// (an anti-aliasing level other than 0, 2, 4 or 8, a frame rate outside
// MIN_FRAME_RATE..MAX_FRAME_RATE, a resolution it does not offer) give way to
// the defaults.
#include <vector>

namespace QLCommon {

class PerformanceSettings {
public:
    enum class AALevel { _0 = 0, _2 = 2, _4 = 4, _8 = 8 };

    struct Resolution {
        int width = 0;
        int height = 0;
        friend bool operator==(const Resolution&, const Resolution&) = default;
    };

    // The shorter side of any resolution offered.
    static constexpr int MIN_RESOLUTION = 320;
    static constexpr int MIN_FRAME_RATE = 10;
    static constexpr int MAX_FRAME_RATE = 240;

    static PerformanceSettings& Instance();

    bool isInitialised() const { return _isInitialised; }
    int currentAALevel() const;

    void Init(int defaultAALevel, int defaultFrameRate);
    std::vector<Resolution> GetAvailableResolutions() const { return GetValidResolutions(MIN_RESOLUTION); }
    std::vector<AALevel> GetAvailableAntiAliasingLevels() const { return {AALevel::_0, AALevel::_2, AALevel::_4, AALevel::_8}; }
    void SetAndSaveAntiAliasingLevel(int antiAliasingLevel);
    void SetAndSaveResolution(Resolution resolution);
    void SetAndSaveFrameRate(int value);

    static std::vector<Resolution> GetValidResolutions(int minResolution);
    // The entry closest to the screen now: width first, then height; -1 for none.
    static int GetCurrentResolutionIdx(const std::vector<Resolution>& resolutions);
    static bool IsAcceptableResolution(int width, int height, int minResolution);
    static std::vector<Resolution> FindDivisibleResolutions(std::vector<Resolution> validResolutions,
                                                            Resolution screenResolution, int minResolution);
    static bool IsValidAALevel(int level);
    static bool IsValidFrameRate(int value);

    void SetAntiAliasingLevel(int level);
    bool SetResolution(Resolution resolution);
    bool TrySetResolution(int width, int height);
    void ConstrainResolution();
    void SetNearestResolution(int height);
    void SetFrameRate(int value);

private:
    bool _isInitialised = false;
};

} // namespace QLCommon
