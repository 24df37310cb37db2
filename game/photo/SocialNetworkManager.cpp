/*
 * Passes share and gallery requests to the platform's sharing service and handles the answers.
 * Answers come back through the service's callback, subscribed from Start to OnDestroy, or as
 * named messages from the native side, which are queued for the main thread. Both ways of
 * reporting a share end in OnShareCallback, where _saveToGallery tells a gallery save from an
 * ordinary share. A gallery save may first go through a permission request and then start over.
 */
#include "game/photo/SocialNetworkManager.h"

#include <array>
#include <utility>

#include "engine/audio/AudioEvents.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/core/D.h"
#include "game/device/DeviceUtils.h"
#include "game/localisation/LocalisationManager.h"
#include "game/photo/HighResScreenShot.h"
#include "game/services/Analytics.h"
#include "game/services/NativeSharing.h"
#include "game/services/NativeSharingAndroid.h"

namespace {

struct NativeEntryPoint {
    std::string_view name;
    void (SocialNetworkManager::*method)(const std::string&);
};

// The names a native message may call. They are compared exactly, so a renamed method needs its
// string kept in step with the native caller.
constexpr std::array<NativeEntryPoint, 2> kNativeEntryPoints{{
    {"OnShareSuccessAndExitPreview", &SocialNetworkManager::OnShareSuccessAndExitPreview},
    {"ShareOptionsDidLoad", &SocialNetworkManager::ShareOptionsDidLoad},
}};

std::string Localised(const char* key) { return LocalisationManager::Instance().LocaliseString(key); }

void Toast(const char* key) { CorvaneCommon::DeviceUtils::Instance().ShowToast(Localised(key)); }

NativeSharingAndroid* AndroidBridge() {
    if (eng::Application::platform() != eng::RuntimePlatform::Android) return nullptr;
    // Gives null when the active platform object is of another class, so callers have to test the
    // result on Android too.
    return dynamic_cast<NativeSharingAndroid*>(NativeSharing::Instance().Platform());
}

} // namespace

void SocialNetworkManager::Reflect(eng::TypeBuilder<SocialNetworkManager>& t) { t.Base<eng::Behaviour>(); }

void SocialNetworkManager::Awake() { Service<SocialNetworkManager>::Awake(); }

void SocialNetworkManager::Start() {
    NativeSharing::Instance().OnShareCallback.Add(
        this, [this](bool success, const std::string& info) { OnShareCallback(success, info); });
    _subscribed = true;
}

void SocialNetworkManager::OnDestroy() {
    Service<SocialNetworkManager>::OnDestroy();
    // The subscription is keyed by this object. The flag covers a manager destroyed before Start
    // ran, which has nothing to remove.
    if (_subscribed) NativeSharing::Instance().OnShareCallback.Remove(this);
    _subscribed = false;
}

void SocialNetworkManager::ShowShareOptions(const std::string& imagePath) {
    if (imagePath.empty()) return;
    NativeSharing::Instance().Post(imagePath, "", Localised("$(email_subject)"));
}

void SocialNetworkManager::SaveToGallery(const std::string& imagePath) {
    if (NativeSharingAndroid* android = AndroidBridge(); android && !android->HasAuthorizedStoragePermission()) {
        // The answer can come after the manager is gone, so the callbacks hold a reference and
        // test it, not a bare pointer.
        const eng::Ref<SocialNetworkManager> self(this);
        const auto refused = [self](const std::string&) {
            if (SocialNetworkManager* m = self.get()) m->OnStoragePermissionRefused();
        };
        android->RequestWritePermissionForGallery({[self](const std::string&) {
                                                       if (SocialNetworkManager* m = self.get()) m->OnStoragePermissionGranted();
                                                   },
                                                   refused, refused});
        // Nothing is saved yet; the granted callback calls this method again, and the permission
        // test then lets it through.
        return;
    }
    if (imagePath.empty()) return;
    // Set before the call, so that an answer arriving during it is already taken as one to a
    // gallery save.
    _saveToGallery = true;
    NativeSharing::Instance().SaveImageToGallery(imagePath, kGalleryName, kGalleryName, kGalleryName);
}

// Saves the device's screenshot file, not the path of the first request, which the callbacks do
// not carry.
void SocialNetworkManager::OnStoragePermissionGranted() { SaveToGallery(HighResScreenShot::ScreenShotNameForDevice()); }

void SocialNetworkManager::OnStoragePermissionRefused() {
    // Shown here because the request returned before _saveToGallery was set, and OnShareCallback
    // shows a toast only with that flag.
    Toast("$(save_to_gallery_failed)");
    OnShareCallback(false, "");
}

void SocialNetworkManager::OnShareCallback(bool success, const std::string& extraInformation) {
    // Only the answer to a gallery save shows a gallery toast.
    if (_saveToGallery) Toast(success ? "$(save_to_gallery_success)" : "$(save_to_gallery_failed)");
    // Cleared on failure as well, so the next ordinary share does not show a gallery toast.
    _saveToGallery = false;
    if (!success) return;
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post("User/Send");
    Analytics::LogPivotEventWithVars(kSharedEvent, kPlatformParam,
                                     extraInformation.empty() ? "unknown" : BoundedPlatformName(extraInformation));
}

void SocialNetworkManager::OnShareSuccessAndExitPreview(const std::string& param) {
    OnShareCallback(true, param);
    ExitPreview();
}

void SocialNetworkManager::ShareOptionsDidLoad(const std::string&) { eng::Time::SetTimeScale(0.0f); }

void SocialNetworkManager::ExitPreview() {
    eng::GameObject* exit = eng::GameObject::Find(kPreviewExitName);
    if (!exit) return;
    // The sequence runs as a routine of this manager, not of the object it was found on.
    if (auto* sequence = exit->GetComponent<TriggerableActionSequence>()) StartRoutine(sequence->RunSequence());
}

bool SocialNetworkManager::ReceiveNativeMessage(std::string_view method, std::string argument) {
    for (const NativeEntryPoint& entry : kNativeEntryPoints) {
        if (entry.name != method) continue;
        // The manager is looked up when the queued call runs, not now, so a message that outlives
        // it is dropped. The argument can be moved inside the loop because a match returns
        // straight away; true means that the call was queued, not that it has run.
        eng::MainThreadQueue::Post([fn = entry.method, arg = std::move(argument)] {
            if (SocialNetworkManager* manager = _instance.get()) (manager->*fn)(arg);
        });
        return true;
    }
    D::Error("Sharing: the native side called", BoundedPlatformName(method), "which is not an entry point");
    return false;
}

std::string SocialNetworkManager::BoundedPlatformName(std::string_view name) {
    if (name.size() <= kMaxPlatformLength) return std::string(name);
    std::size_t end = kMaxPlatformLength;
    // Back off over continuation bytes so that no character is cut in half.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

ENG_REGISTER_TYPE(SocialNetworkManager);
