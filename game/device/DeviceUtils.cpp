#include "game/device/DeviceUtils.h"

#include "engine/core/Reset.h"

namespace CorvaneCommon {

namespace {
std::unique_ptr<DeviceUtils> s_instance;
const eng::ResetRegistration s_reset(100, [] { s_instance.reset(); });
} // namespace

DeviceUtils& DeviceUtils::Instance() {
    if (!s_instance) {
        s_instance = std::make_unique<DeviceUtils>();
        s_instance->Init();
    }
    return *s_instance;
}

void DeviceUtils::Init() {
    // The Android bridge on every platform; away from Android it does nothing.
    _device = std::make_unique<PlatformAndroid>();
    _device->Init();
}

std::string DeviceUtils::GetLocaleCode() {
    // An empty answer is never cached: the device is asked again next time.
    if (_device && _languageCode.empty()) _languageCode = _device->GetLocaleCode();
    return _languageCode;
}

void DeviceUtils::ShowToast(const std::string& message) {
    if (_device) _device->ShowToast(message);
}

int DeviceUtils::GetMaxFPS() { return _device ? _device->GetMaxFPS() : 60; }

} // namespace CorvaneCommon
