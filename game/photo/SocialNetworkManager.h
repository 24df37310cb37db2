#pragma once
// Photo mode's sharing: hands the screenshot to the system share sheet or
// the device gallery (asking for the storage permission first where the
// device needs it), shows the gallery toasts and counts successful shares.
//
// A native side may reach two entry points by name. They go through
// ReceiveNativeMessage only: a fixed table of names, each call handed to the
// main thread, so nothing else of the game can be called that way.
#include <string>
#include <string_view>

#include "game/core/Service.h"

namespace eng { template <class T> class TypeBuilder; }

class SocialNetworkManager : public Service<SocialNetworkManager> {
public:
    static void Reflect(eng::TypeBuilder<SocialNetworkManager>& t);

    // The title, description and album of a gallery save.
    static constexpr const char* kGalleryName = "QL1";
    static constexpr const char* kPreviewExitName = "ScreenShotPreviewPageExit";
    static constexpr const char* kSharedEvent = "SocialShared";
    static constexpr const char* kPlatformParam = "socialPlatform";
    // The longest platform name that reaches analytics, in bytes.
    static constexpr std::size_t kMaxPlatformLength = 64;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowShareOptions(const std::string& imagePath);
    void SaveToGallery(const std::string& imagePath);
    // The answers to the storage permission a gallery save asked for.
    void OnStoragePermissionGranted();
    void OnStoragePermissionRefused();

    // The one answer of the native sharing for shares and gallery saves.
    void OnShareCallback(bool success, const std::string& extraInformation);
    // The native side's entry points (through ReceiveNativeMessage).
    void OnShareSuccessAndExitPreview(const std::string& param);
    void ShareOptionsDidLoad(const std::string& message);

    // Any thread: a by-name call of the native side. Only the names of the
    // entry points above are taken; the call runs at the next drain of the
    // main-thread queue, on the manager registered then. False (logged) for
    // any other name.
    static bool ReceiveNativeMessage(std::string_view method, std::string argument);

    // At most kMaxPlatformLength bytes, cut before a partial UTF-8 character.
    static std::string BoundedPlatformName(std::string_view name);

    bool savingToGallery() const { return _saveToGallery; }

private:
    void ExitPreview();

    bool _saveToGallery = false;
    bool _subscribed = false;
};
