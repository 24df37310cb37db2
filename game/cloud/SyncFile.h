#pragma once
// The save-file layout, on the device and in the cloud alike:
//   2 bytes   L, the metadata length, unsigned little-endian
//   L bytes   the metadata as compact JSON (CloudMetadata)
//   the rest  the payload, unchanged (may be empty)
// Writes go to a temporary file that is flushed and renamed over the old
// one, so a crash leaves the old file or the new one.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <span>
#include <vector>

#include "game/cloud/CloudMetadata.h"

namespace CorvaneCommon::Cloud {

class SyncFileWriter {
public:
    static constexpr std::size_t kMaxMetadataLength = 65535;
    // Stamps the record in place (the time now, this device), then writes.
    // False (and nothing written) for a missing argument, metadata longer
    // than the length field holds, or a file-system error.
    static bool WriteFile(const std::filesystem::path& path, ICloudMetadata* meta,
                          const std::vector<std::uint8_t>* data);
    static bool WriteFile(const std::filesystem::path& path, ICloudMetadata& meta, std::span<const std::uint8_t> data);
    // The bytes of a save file, unstamped; none when the metadata does not fit.
    static std::optional<std::vector<std::uint8_t>> Encode(const ICloudMetadata& meta, std::span<const std::uint8_t> data);
};

class SyncFileReader {
public:
    // False with both outputs empty for a file that cannot be read or is no
    // save file (too short, a length beyond the file, metadata that does not parse).
    static bool ReadFile(const std::filesystem::path& path, std::shared_ptr<CloudMetadata>& meta,
                         std::vector<std::uint8_t>& data);
    static bool ReadFileMetadata(const std::filesystem::path& path, std::shared_ptr<CloudMetadata>& meta);
    static bool ReadFileMetadataFromStream(std::istream& stream, std::shared_ptr<CloudMetadata>& meta);
    // The same over bytes in memory (a blob from a back end, a fuzz input).
    static bool Decode(std::span<const std::uint8_t> bytes, std::shared_ptr<CloudMetadata>& meta,
                       std::vector<std::uint8_t>* data, std::string* why = nullptr);
};

} // namespace CorvaneCommon::Cloud
