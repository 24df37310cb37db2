#pragma once
// Sharing on a desktop: there is no share sheet or photo gallery, so a
// shared or saved image (or a mail's attachment) is copied into the folder
// "shared" of the persistent data folder and the result is success with the
// copy's path. A missing image, or a title or folder that would leave that
// folder, answers failure with the reason (and logs it).
#include <filesystem>
#include <optional>
#include <string>

#include "game/services/NativeSharingPlatform.h"

class NativeSharingDesktop : public NativeSharingPlatform {
public:
    static constexpr const char* kSharedFolder = "shared";

    static std::filesystem::path SharedFolder();

    void Init() override {}
    void Post(const std::string& imagePath, const std::string& message, const std::string& emailSubject) override;
    void SaveImageToGallery(const std::string& imagePath, const std::string& title, const std::string& description,
                            const std::string& folder) override;
    void SendEmail(const std::string& recipient, const std::string& subject, const std::string& message,
                   const std::string& attachmentPath) override;

private:
    // Copies the file to shared[/folder]/name and answers the result.
    static void CopyAndAnswer(const std::string& source, const std::string& folder, const std::string& name);
};
