#pragma once
// Keys of the device settings store shared by every player of the device.
namespace QLCommon {

class CommonPlayerPrefs {
public:
    static constexpr const char* ANTI_ALIASING = "antiAliasingLevel";
    static constexpr const char* RESOLUTION_X = "resolutionX";
    static constexpr const char* RESOLUTION_Y = "resolutionY";
    static constexpr const char* FRAME_RATE = "frameRate";
};

} // namespace QLCommon
