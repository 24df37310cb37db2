#pragma once
// The Android bridge: drives the plugin class com.kestrow.corvanecommon.NativeSharing
// through the engine's Java bridge. Away from Android no plugin handle
// exists, so every operation does nothing and no result comes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/AndroidJavaProxy.h"
#include "game/services/NativeSharingPlatform.h"

class NativeSharingAndroid : public NativeSharingPlatform {
public:
    static constexpr const char* kPluginClass = "com.kestrow.corvanecommon.NativeSharing";
    static constexpr const char* kListenerInterface = "com.kestrow.corvanecommon.NativeSharing$CallbackListener";
    static constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    // One call of the plugin: its method, whether it is static, its text arguments in order.
    struct PluginCall {
        std::string method;
        bool isStatic = true;
        std::vector<std::string> arguments;
        bool operator==(const PluginCall&) const = default;
    };
    static PluginCall PostCall(const std::string& imagePath, const std::string& message, const std::string& emailSubject);
    // The share sheet carries the mail: the recipient is chosen in the mail app.
    static PluginCall SendEmailCall(const std::string& recipient, const std::string& subject,
                                    const std::string& message, const std::string& attachmentPath);
    static PluginCall SaveImageToGalleryCall(const std::string& imagePath, const std::string& title,
                                             const std::string& description, const std::string& folder,
                                             const eng::LocalDateTime& now);

    // The plugin's result listener: both results go to NativeSharing.
    class PluginCallbacks : public eng::AndroidJavaProxy {
    public:
        PluginCallbacks() : AndroidJavaProxy(kListenerInterface) {}
        void PostCallback(bool success, const std::string& extraInformation);
        void SavedToPhotoGalleryCallback(bool success, const std::string& extraInformation);
    };

    void Init() override;
    void Post(const std::string& imagePath, const std::string& message, const std::string& emailSubject) override;
    void SaveImageToGallery(const std::string& imagePath, const std::string& title, const std::string& description,
                            const std::string& folder) override;
    void SendEmail(const std::string& recipient, const std::string& subject, const std::string& message,
                   const std::string& attachmentPath) override;

    // The device's API level; 0 without the version class.
    int SDK_INT() const;
    // From API level 33 writing to the gallery needs no permission.
    static bool StoragePermissionCounts(int sdkInt, bool granted) { return sdkInt > 32 || granted; }
    bool HasAuthorizedStoragePermission() const;
    struct PermissionCallbacks {
        std::function<void(const std::string&)> granted, denied, deniedAndDontAskAgain;
    };
    // Away from Android this does nothing.
    void RequestWritePermissionForGallery(const PermissionCallbacks& callbacks);

    bool hasPlugin() const { return _androidPlugin && _androidPlugin->isAvailable(); }

private:
    void Send(const PluginCall& call) const;

    std::unique_ptr<eng::AndroidJavaObject> _androidPlugin;
    std::unique_ptr<eng::AndroidJavaClass> _versionInfo;
    std::unique_ptr<PluginCallbacks> _callbacks;
};
