#pragma once
// The bridge to the device utilities plugin: the locale code (cached once
// known), short toast messages, the frame rate display settings may use, and
// the plugin's one callback as an event.
#include <memory>
#include <string>

#include "game/core/CallbackList.h"
#include "game/device/DevicePlatform.h"

namespace CorvaneCommon {

class DeviceUtils {
public:
    // Created on first use, then Init; kept for the run.
    static DeviceUtils& Instance();

    void Init();
    // Asks the device while the cached code is empty; the first non-empty answer stays.
    std::string GetLocaleCode();
    void ShowToast(const std::string& message);
    // The device's; 60 without one.
    int GetMaxFPS();

    DevicePlatform* device() const { return _device.get(); }
    // Tests put their own platform in place.
    void SetDevice(std::unique_ptr<DevicePlatform> device) { _device = std::move(device); }

    // Raised with the index of a button the plugin reports.
    CallbackList<int> OnReceived;

private:
    std::unique_ptr<DevicePlatform> _device;
    std::string _languageCode;
};

} // namespace CorvaneCommon
