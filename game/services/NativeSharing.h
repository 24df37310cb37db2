#pragma once
// The game's one way to share: a lazily made singleton over the platform's
// bridge (the Android plugin on Android, the desktop folder elsewhere).
// Results may come back on any thread; they are handed to the main thread
// and only there reach the receivers of OnShareCallback.
#include <memory>
#include <string>

#include "game/core/CallbackList.h"
#include "game/services/NativeSharingPlatform.h"

class NativeSharing {
public:
    static NativeSharing& Instance();

    NativeSharingPlatform* Platform() const { return _platform.get(); }
    // Puts another bridge in place (and initialises it).
    void SetPlatform(std::unique_ptr<NativeSharingPlatform> platform);

    // success, extraInformation. Receivers add on start and remove on destroy.
    CorvaneCommon::CallbackList<bool, const std::string&> OnShareCallback;

    void Post(const std::string& imagePath, const std::string& message, const std::string& emailSubject);
    void SendEmail(const std::string& recipient, const std::string& subject, const std::string& message,
                   const std::string& attachmentPath);
    void SaveImageToGallery(const std::string& imagePath, const std::string& title, const std::string& description,
                            const std::string& folder);

    // Any thread: the result reaches OnShareCallback at the next drain of the
    // main-thread queue; with no receiver then, it is dropped.
    static void DeliverResult(bool success, std::string extraInformation);

private:
    NativeSharing();
    std::unique_ptr<NativeSharingPlatform> _platform;
};
