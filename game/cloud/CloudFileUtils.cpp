/*
 * Wraps file and folder operations so that failures come back as results, and turns account ids
 * and file names into paths under CloudSave. The std::filesystem queries use error_code overloads,
 * while reading and writing content goes through eng::Files. AccountFolder and PathInFolder are
 * the two places where outside text becomes part of a path, and both pass it through
 * SafePath::Join. The class holds no state, so its methods need no order of calls.
 */
#include "game/cloud/CloudFileUtils.h"

#include <cstdio>

#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"
#include "game/cloud/CloudConstant.h"

namespace CorvaneCommon::Cloud {

namespace fs = std::filesystem;

// An error while asking, such as a denied folder, counts as no file. A folder of that name is no
// file either.
bool CloudFileUtils::FileExist(const fs::path& filepath) {
    std::error_code ec;
    return !filepath.empty() && fs::is_regular_file(filepath, ec);
}

// Clearing first means a failed read cannot leave the caller with old content. An empty file is a
// success with no bytes, so test the result and not the size.
bool CloudFileUtils::FileReadBytes(const fs::path& filepath, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!FileExist(filepath)) return false;
    auto read = eng::Files::ReadBytes(filepath);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
}

bool CloudFileUtils::FileWriteBytes(const fs::path& filepath, const std::vector<std::uint8_t>& bytes) {
    return !filepath.empty() && eng::Files::WriteBytes(filepath, bytes);
}

bool CloudFileUtils::FileReadText(const fs::path& filepath, std::string& text) {
    text.clear();
    if (!FileExist(filepath)) return false;
    auto read = eng::Files::ReadAll(filepath);
    if (!read) return false;
    text = std::move(*read);
    return true;
}

bool CloudFileUtils::FileWriteText(const fs::path& filepath, const std::string& text) {
    return !filepath.empty() && eng::Files::WriteAll(filepath, text);
}

// With overwrite off, an existing target gives false and stays untouched, the same result as an
// unreadable source.
bool CloudFileUtils::FileCopy(const fs::path& fromPath, const fs::path& toPath, bool overwrite) {
    std::vector<std::uint8_t> bytes;
    if (!FileReadBytes(fromPath, bytes)) return false;
    if (!overwrite && FileExist(toPath)) return false;
    return FileWriteBytes(toPath, bytes);
}

bool CloudFileUtils::FileDelete(const fs::path& filepath) {
    if (filepath.empty()) return false;
    std::error_code ec;
    // The return value of remove is false for a missing file without an error, so success is
    // judged by the error code.
    fs::remove(filepath, ec);
    return !ec;
}

bool CloudFileUtils::CreateFolder(const fs::path& path) {
    std::error_code ec;
    // create_directories returns false when the folder is already there, so that result is ignored
    // and the folder itself is checked. A plain file at the path gives false.
    fs::create_directories(path, ec);
    return !ec && fs::is_directory(path, ec);
}

bool CloudFileUtils::DeleteFolder(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return false;
    fs::remove_all(path, ec);
    return !ec;
}

// Replaces the target with the regular files directly in the source; subfolders are not copied. A
// missing or empty source returns true and leaves the target as it is, so having nothing to copy
// does not wipe an existing copy.
bool CloudFileUtils::DirectoryCopy(const fs::path& fromPath, const fs::path& toPath) {
    std::error_code ec;
    if (!fs::is_directory(fromPath, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fromPath, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    if (ec) return false;
    if (files.empty()) return true;
    // The list of files is complete by now. Clearing the target keeps files that the source no
    // longer has from surviving there.
    fs::remove_all(toPath, ec);
    if (!CreateFolder(toPath)) return false;
    bool ok = true;
    // The copy stands before "&& ok" so that one failure does not stop the remaining files from
    // being tried.
    for (const auto& file : files) ok = FileCopy(file, toPath / file.filename(), true) && ok;
    return ok;
}

// Give the extension without its dot. With "sav", "a.sav" matches and ".sav" alone does not. An
// empty list means a folder without matches, while no value means there is no readable folder.
std::optional<std::vector<fs::path>> CloudFileUtils::GetAllFileByExt(const fs::path& path, const std::string& ext) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return std::nullopt;
    std::vector<fs::path> out;
    const std::string suffix = "." + ext;
    for (const auto& file : eng::Files::ListFiles(path)) {
        const std::string name = file.filename().string();
        // Temporary files of interrupted writes start with '.', and are no saves.
        if (name.size() > suffix.size() && name[0] != '.' && name.ends_with(suffix)) out.push_back(file);
    }
    return out;
}

std::vector<std::uint8_t> CloudFileUtils::StringToByteArray(const std::string& texts) {
    return std::vector<std::uint8_t>(texts.begin(), texts.end());
}
std::string CloudFileUtils::ByteArrayToString(const std::vector<std::uint8_t>& data) {
    return std::string(data.begin(), data.end());
}

fs::path CloudFileUtils::GetRootPersistentData() {
    return eng::Folders::PersistentDataPath() / CloudConstant::CLOUD_PERSISTENT_FOLDER;
}
fs::path CloudFileUtils::GetDefaultAccountPersistentData() {
    return GetRootPersistentData() / CloudConstant::DEFAULT_ACCOUNT_FOLDER;
}

std::string CloudFileUtils::HexDigest(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    // The unsigned type matters: as a signed char, a byte from 0x80 up would be sign-extended and
    // change the upper bits of the hash.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Sixteen digits and the terminating zero; the format pads with leading zeros, so the length
    // is constant.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// "ab-1" stays as it is, while "a/b" becomes '@' and 16 digits. As '@' is not among the plain
// characters, a hashed name cannot equal a plain id. Changing the rule or the hash would send
// existing accounts to new folders.
std::string CloudFileUtils::AccountFolderName(const std::string& accountId) {
    bool plain = !accountId.empty() && accountId.size() <= 64 && accountId != CloudConstant::DEFAULT_ACCOUNT_FOLDER;
    for (char c : accountId)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-');
    return plain ? accountId : "@" + HexDigest(accountId);
}

std::optional<fs::path> CloudFileUtils::AccountFolder(const std::string& accountId) {
    return eng::SafePath::Join(GetRootPersistentData(), AccountFolderName(accountId));
}

std::optional<fs::path> CloudFileUtils::PathInFolder(const fs::path& folder, const std::string& name) {
    if (folder.empty()) return std::nullopt;
    return eng::SafePath::Join(folder, name);
}

} // namespace CorvaneCommon::Cloud
