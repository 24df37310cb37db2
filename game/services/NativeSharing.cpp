/*
 * Forwards share, mail and gallery requests to one platform bridge and carries the bridge's
 * answers back to the main thread. The first Instance() call builds the object and picks the
 * bridge; requests then go straight to _platform. Answers take a separate path through the static
 * DeliverResult, which queues them for the main thread. Slot() holds the one instance both paths
 * use, and a reset empties it.
 */
#include "game/services/NativeSharing.h"

#include <utility>

#include "engine/core/Reset.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/services/NativeSharingAndroid.h"
#include "game/services/NativeSharingDesktop.h"

namespace {
std::unique_ptr<NativeSharing>& Slot() {
    static std::unique_ptr<NativeSharing> slot;
    return slot;
}
const eng::ResetRegistration s_reset(100, [] { Slot().reset(); });

std::unique_ptr<NativeSharingPlatform> PlatformBridge() {
    if (eng::Application::platform() == eng::RuntimePlatform::Android) return std::make_unique<NativeSharingAndroid>();
    return std::make_unique<NativeSharingDesktop>();
}
} // namespace

NativeSharing& NativeSharing::Instance() {
    if (!Slot()) {
        Slot().reset(new NativeSharing());
        // The slot is filled before the bridge's Init runs, so an Init that calls Instance() gets
        // this object instead of building a second one.
        Slot()->SetPlatform(PlatformBridge());
    }
    return *Slot();
}

NativeSharing::NativeSharing() = default;

void NativeSharing::SetPlatform(std::unique_ptr<NativeSharingPlatform> platform) {
    // The old bridge is destroyed here, before the new one's Init. Null is accepted: later
    // requests then do nothing and bring no result.
    _platform = std::move(platform);
    if (_platform) _platform->Init();
}

void NativeSharing::Post(const std::string& imagePath, const std::string& message, const std::string& emailSubject) {
    if (_platform) _platform->Post(imagePath, message, emailSubject);
}

void NativeSharing::SendEmail(const std::string& recipient, const std::string& subject, const std::string& message,
                              const std::string& attachmentPath) {
    if (_platform) _platform->SendEmail(recipient, subject, message, attachmentPath);
}

void NativeSharing::SaveImageToGallery(const std::string& imagePath, const std::string& title,
                                       const std::string& description, const std::string& folder) {
    if (_platform) _platform->SaveImageToGallery(imagePath, title, description, folder);
}

void NativeSharing::DeliverResult(bool success, std::string extraInformation) {
    eng::MainThreadQueue::Post([success, info = std::move(extraInformation)] {
        // A reset between the post and the drain leaves nobody to tell.
        if (Slot()) Slot()->OnShareCallback.Invoke(success, info);
    });
}
