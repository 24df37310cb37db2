/*
 * Turns each request into a PluginCall record and passes it to the Java plugin. The static
 * builders settle the method name, the static flag and the argument order without touching Java,
 * and Send picks the bridge call that fits the record. Init has to run first, because it creates
 * the plugin handle and registers the listener. Results come back later through that listener,
 * which hands them to NativeSharing::DeliverResult.
 */
#include "game/services/NativeSharingAndroid.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "game/services/NativeSharing.h"

NativeSharingAndroid::PluginCall NativeSharingAndroid::PostCall(const std::string& imagePath, const std::string& message,
                                                                const std::string& emailSubject) {
    return {"post", true, {imagePath, message, emailSubject}};
}

NativeSharingAndroid::PluginCall NativeSharingAndroid::SendEmailCall(const std::string& /*recipient*/,
                                                                     const std::string& subject,
                                                                     const std::string& message,
                                                                     const std::string& attachmentPath) {
    // The arguments change places: the attachment takes the image's position and the subject moves
    // to the end. Attachment "a.png", subject "S" and message "hi" become {"a.png", "hi", "S"}.
    return PostCall(attachmentPath, message, subject);
}

NativeSharingAndroid::PluginCall NativeSharingAndroid::SaveImageToGalleryCall(const std::string& imagePath,
                                                                              const std::string& title,
                                                                              const std::string& description,
                                                                              const std::string& folder,
                                                                              const eng::LocalDateTime& now) {
    return {"saveImageToGallery", false, {imagePath, GalleryTitle(title, now), description, folder}};
}

void NativeSharingAndroid::PluginCallbacks::PostCallback(bool success, const std::string& extraInformation) {
    NativeSharing::DeliverResult(success, extraInformation);
}

void NativeSharingAndroid::PluginCallbacks::SavedToPhotoGalleryCallback(bool success,
                                                                         const std::string& extraInformation) {
    NativeSharing::DeliverResult(success, extraInformation);
}

void NativeSharingAndroid::Init() {
    // Elsewhere the handles stay null, which hasPlugin() and SDK_INT() test before they touch
    // Java.
    if (eng::Application::platform() != eng::RuntimePlatform::Android) return;
    auto plugin = std::make_unique<eng::AndroidJavaObject>(kPluginClass);
    {
        eng::AndroidJavaClass player(eng::AndroidBridge::kPlayerClass);
        eng::AndroidJavaObject activity = player.GetStatic<eng::AndroidJavaObject>("currentActivity");
        // The plugin is given only a raw pointer to the listener, so this member keeps it alive
        // after Init returns.
        _callbacks = std::make_unique<PluginCallbacks>();
        plugin->CallStatic("init", activity, eng::Application::isDevelopmentBuild());
        plugin->CallStatic("setListener", _callbacks.get());
        // The activity and the player class are needed only for the init call, so both handles are
        // released here.
        activity.Dispose();
        player.Dispose();
    }
    // The handle is stored only after init and setListener have returned, so hasPlugin() stays
    // false until the setup is complete.
    _androidPlugin = std::move(plugin);
    _versionInfo = std::make_unique<eng::AndroidJavaClass>("android.os.Build$VERSION");
}

void NativeSharingAndroid::Send(const PluginCall& call) const {
    if (!hasPlugin()) return;
    const auto& a = call.arguments;
    // Two shapes are passed on: three texts to a static method (post) and four to an instance
    // method (saveImageToGallery). A record of another shape is ignored, so a builder with a new
    // shape needs its own branch here.
    if (a.size() == 3 && call.isStatic) _androidPlugin->CallStatic(call.method, a[0], a[1], a[2]);
    else if (a.size() == 4 && !call.isStatic) _androidPlugin->Call(call.method, a[0], a[1], a[2], a[3]);
}

void NativeSharingAndroid::Post(const std::string& imagePath, const std::string& message,
                                const std::string& emailSubject) {
    Send(PostCall(imagePath, message, emailSubject));
}

void NativeSharingAndroid::SendEmail(const std::string& recipient, const std::string& subject,
                                     const std::string& message, const std::string& attachmentPath) {
    Send(SendEmailCall(recipient, subject, message, attachmentPath));
}

void NativeSharingAndroid::SaveImageToGallery(const std::string& imagePath, const std::string& title,
                                              const std::string& description, const std::string& folder) {
    // Send makes the same test, but testing here first avoids reading the clock and building a
    // title when there is no plugin.
    if (!hasPlugin()) return;
    Send(SaveImageToGalleryCall(imagePath, title, description, folder, eng::Clock::Now()));
}

int NativeSharingAndroid::SDK_INT() const {
    // The fallback 0 lies below every real API level, so StoragePermissionCounts treats an unknown
    // version as one that needs the permission.
    return _versionInfo && _versionInfo->isAvailable() ? _versionInfo->GetStatic<int>("SDK_INT") : 0;
}

bool NativeSharingAndroid::HasAuthorizedStoragePermission() const {
    // The engine asks the user only on Android; elsewhere nothing was granted.
    return StoragePermissionCounts(SDK_INT(), false);
}

void NativeSharingAndroid::RequestWritePermissionForGallery(const PermissionCallbacks& /*callbacks*/) {
    // The engine's permission request exists only on Android, which this runtime does not run on.
}
