#pragma once
// A platform's way of handing a picture and a text to the operating system:
// the share sheet, an e-mail with an attachment, the photo gallery. Results
// go to NativeSharing::DeliverResult, from any thread.
#include <string>

#include "engine/platform/Clock.h"

class NativeSharingPlatform {
public:
    virtual ~NativeSharingPlatform() = default;

    virtual void Init() = 0;
    virtual void Post(const std::string& /*imagePath*/, const std::string& /*message*/,
                      const std::string& /*emailSubject*/) {}
    virtual void SaveImageToGallery(const std::string& /*imagePath*/, const std::string& /*title*/,
                                    const std::string& /*description*/, const std::string& /*folder*/) {}
    virtual void SendEmail(const std::string& /*recipient*/, const std::string& /*subject*/,
                           const std::string& /*message*/, const std::string& /*attachmentPath*/) {}

    // A gallery title stamped with the local time: title + "_yyyy-MM-dd_HH-mm-ss".
    static std::string GalleryTitle(const std::string& title, const eng::LocalDateTime& now);
};
