/*
 * Answers every request by copying one file below SharedFolder(). The three public requests differ
 * only in the file name and subfolder they give to CopyAndAnswer; messages, subjects, descriptions
 * and recipients are not used. CopyAndAnswer resolves the target, reads the source and writes the
 * copy, and the first step that fails ends it. Each path through it delivers exactly one result.
 */
#include "game/services/NativeSharingDesktop.h"

#include <vector>

#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"
#include "game/core/D.h"
#include "game/services/NativeSharing.h"

std::filesystem::path NativeSharingDesktop::SharedFolder() {
    return eng::Folders::PersistentDataPath() / kSharedFolder;
}

void NativeSharingDesktop::CopyAndAnswer(const std::string& source, const std::string& folder, const std::string& name) {
    std::vector<std::string> names;
    // An empty folder is left out of the parts, so the file lands directly in the shared folder.
    if (!folder.empty()) names.push_back(folder);
    names.push_back(name);
    const auto target = eng::SafePath::JoinAll(SharedFolder(), names);
    // The target is settled before the source is read, so a refused name costs no file access.
    if (!target) {
        NativeSharing::DeliverResult(false, "the name cannot be used for a file: " + name);
        return;
    }
    const auto bytes = eng::Files::ReadBytes(source);
    if (!bytes) {
        D::Error("Sharing: the image", source, "cannot be read");
        NativeSharing::DeliverResult(false, "the image cannot be read: " + source);
        return;
    }
    if (!eng::Files::WriteBytes(*target, *bytes)) {
        NativeSharing::DeliverResult(false, "the copy cannot be written: " + target->string());
        return;
    }
    NativeSharing::DeliverResult(true, target->string());
}

void NativeSharingDesktop::Post(const std::string& imagePath, const std::string&, const std::string&) {
    // Only the last part of the path is kept: "/tmp/a/shot.png" is copied to shared/shot.png.
    CopyAndAnswer(imagePath, "", std::filesystem::path(imagePath).filename().string());
}

void NativeSharingDesktop::SendEmail(const std::string&, const std::string&, const std::string&,
                                     const std::string& attachmentPath) {
    CopyAndAnswer(attachmentPath, "", std::filesystem::path(attachmentPath).filename().string());
}

void NativeSharingDesktop::SaveImageToGallery(const std::string& imagePath, const std::string& title,
                                              const std::string&, const std::string& folder) {
    const std::string extension = std::filesystem::path(imagePath).extension().string();
    // The title carries no extension, so the source's is added after the stamp: title "Win" from
    // "a.png" gives "Win_", the stamp, then ".png".
    CopyAndAnswer(imagePath, folder, GalleryTitle(title, eng::Clock::Now()) + extension);
}
