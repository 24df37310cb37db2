/*
 * Connects the device utilities to the engine and to the Android plugin. The base class answers
 * from engine settings, while PlatformAndroid goes through a Java object made by Init; until that
 * succeeds the locale is empty and toasts are dropped. Button reports come back through the
 * listener proxy into the DeviceUtils event.
 */
#include "game/device/DevicePlatform.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "game/device/DeviceUtils.h"

namespace CorvaneCommon {

std::string DevicePlatform::GetLocaleCode() { return eng::Platform::CultureName(); }

int DevicePlatform::GetMaxFPS() { return eng::Screen::targetFrameRate(); }

void PlatformAndroid::Init() {
    if (!eng::AndroidBridge::isAvailable()) return;
    auto plugin = std::make_unique<eng::AndroidJavaObject>(kPluginClass);
    if (!plugin->isAvailable()) return;
    eng::AndroidJavaClass player(eng::AndroidBridge::kPlayerClass);
    eng::AndroidJavaObject activity = player.GetStatic<eng::AndroidJavaObject>("currentActivity");
    _callbacks = std::make_shared<PluginCallbacks>();
    plugin->Call("setActivity", activity);
    plugin->Call("setListener", _callbacks);
    // Kept only once the activity and listener are handed over; an early return above leaves it
    // null, which the other methods test for.
    _androidPlugin = std::move(plugin);
}

std::string PlatformAndroid::GetLocaleCode() {
    return _androidPlugin ? _androidPlugin->Call<std::string>("getLocale") : std::string();
}

void PlatformAndroid::ShowToast(const std::string& message) {
    if (_androidPlugin) _androidPlugin->Call("showToast", message);
}

void PlatformAndroid::PluginCallbacks::ButtonSelected(int index) { DeviceUtils::Instance().OnReceived.Invoke(index); }

} // namespace CorvaneCommon
