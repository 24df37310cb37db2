#pragma once
// The device utilities' exchangeable platform bridge, and the Android one
// this build always uses (it does nothing away from Android).
#include <memory>
#include <string>

#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/AndroidJavaProxy.h"

namespace CorvaneCommon {

class DevicePlatform {
public:
    // Receives the index of a button the plugin reports.
    using DelegateMessage = void (*)(int index);

    virtual ~DevicePlatform() = default;
    virtual void Init() {}
    // The process's current culture name.
    virtual std::string GetLocaleCode();
    virtual void ShowToast(const std::string& /*message*/) {}
    // The engine's target frame rate setting.
    virtual int GetMaxFPS();
};

class PlatformAndroid : public DevicePlatform {
public:
    static constexpr const char* kPluginClass = "com.kestrow.corvanecommon.deviceutils.DeviceUtils";
    static constexpr const char* kListenerInterface = "com.kestrow.corvanecommon.deviceutils.DeviceUtils$CallbackListener";

    // The plugin's listener: relays a selected button to DeviceUtils.OnReceived.
    class PluginCallbacks : public eng::AndroidJavaProxy {
    public:
        PluginCallbacks() : eng::AndroidJavaProxy(kListenerInterface) {}
        void ButtonSelected(int index);
    };

    // Android only: makes the plugin object and hands it the activity and a listener.
    void Init() override;
    // The plugin's "getLocale"; empty without a plugin object.
    std::string GetLocaleCode() override;
    void ShowToast(const std::string& message) override;
    // Always 60: the plugin is not asked.
    int GetMaxFPS() override { return 60; }

    bool hasPlugin() const { return _androidPlugin != nullptr; }

private:
    std::unique_ptr<eng::AndroidJavaObject> _androidPlugin;
    std::shared_ptr<PluginCallbacks> _callbacks;
};

} // namespace CorvaneCommon
