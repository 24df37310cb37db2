#pragma once
// File access of the cloud package. Nothing here throws: a failure is
// reported by the result. Writes are whole-file and atomic (eng::Files).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaneCommon::Cloud {

class CloudFileUtils {
public:
    static bool FileExist(const std::filesystem::path& filepath);
    static bool FileReadBytes(const std::filesystem::path& filepath, std::vector<std::uint8_t>& bytes);
    static bool FileWriteBytes(const std::filesystem::path& filepath, const std::vector<std::uint8_t>& bytes);
    static bool FileReadText(const std::filesystem::path& filepath, std::string& text);
    static bool FileWriteText(const std::filesystem::path& filepath, const std::string& text);
    // Read whole and written atomically, so a crash never leaves half a copy.
    static bool FileCopy(const std::filesystem::path& fromPath, const std::filesystem::path& toPath, bool overwrite);
    // True also when there was no such file.
    static bool FileDelete(const std::filesystem::path& filepath);
    static bool CreateFolder(const std::filesystem::path& path);
    // False for a missing folder.
    static bool DeleteFolder(const std::filesystem::path& path);
    static bool DirectoryCopy(const std::filesystem::path& fromPath, const std::filesystem::path& toPath);
    // The files directly in the folder named "*.<ext>", sorted; none on an error.
    static std::optional<std::vector<std::filesystem::path>> GetAllFileByExt(const std::filesystem::path& path,
                                                                            const std::string& ext);
    static std::vector<std::uint8_t> StringToByteArray(const std::string& texts);
    static std::string ByteArrayToString(const std::vector<std::uint8_t>& data);

    // <persistent data>/CloudSave and its "Default" account folder.
    static std::filesystem::path GetRootPersistentData();
    static std::filesystem::path GetDefaultAccountPersistentData();

    // A stable 64-bit digest (FNV-1a) of the bytes as 16 lower-case hex
    // digits: the same on every run and machine.
    static std::string HexDigest(std::string_view bytes);

    // The folder name of an account: an id of 1 to 64 letters, digits, '_'
    // or '-' as it is, any other id (and "Default", which is taken) as '@'
    // and a hash of it, so no id can name a path outside CloudSave.
    static std::string AccountFolderName(const std::string& accountId);
    // <root>/<folder name of the id>, through the checked path builder.
    static std::optional<std::filesystem::path> AccountFolder(const std::string& accountId);
    // <folder>/<name> through the checked path builder; none before the
    // folder is known (empty) or for a name that would leave it.
    static std::optional<std::filesystem::path> PathInFolder(const std::filesystem::path& folder,
                                                             const std::string& name);
};

} // namespace CorvaneCommon::Cloud
