/*
 * Turns a metadata record and a payload into the bytes of one save file and back. Writing stamps
 * the record, encodes it in memory and hands the result to eng::Files in one call. Reading checks
 * the announced length against what is there before it parses, and comes in two forms: the whole
 * file through Decode, or the metadata alone from a stream. Failures show as false or an empty
 * optional.
 */
#include "game/cloud/SyncFile.h"

#include <fstream>
#include <string>

#include "engine/store/Files.h"
#include "game/cloud/CloudConstant.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

std::optional<std::vector<std::uint8_t>> SyncFileWriter::Encode(const ICloudMetadata& meta,
                                                                std::span<const std::uint8_t> data) {
    const std::vector<std::uint8_t> header = CloudMetadataUtil::ToBytes(meta);
    if (header.size() > kMaxMetadataLength) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(2 + header.size() + data.size());
    // Low byte first: a 300-byte header gives 44 and then 1, since 300 = 1 * 256 + 44. The size
    // check above keeps the value within these two bytes.
    out.push_back(static_cast<std::uint8_t>(header.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(header.size() >> 8));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool SyncFileWriter::WriteFile(const std::filesystem::path& path, ICloudMetadata& meta,
                               std::span<const std::uint8_t> data) {
    if (path.empty()) {
        D::Error("WriteFile Path is null");
        return false;
    }
    // The stamps go into the caller's record before it is encoded, so the file and the record
    // agree; the record stays changed even if the write then fails.
    meta.SetString(CloudConstant::TIME_STAMP_KEY, std::to_string(CloudMetadata::NowTicks()));
    meta.WriteDeviceUniqueID();
    auto bytes = Encode(meta, data);
    if (!bytes) {
        D::Error("WriteFile: the metadata of", path.filename().string(), "is longer than a save file holds");
        return false;
    }
    return eng::Files::WriteBytes(path, *bytes);
}

bool SyncFileWriter::WriteFile(const std::filesystem::path& path, ICloudMetadata* meta,
                               const std::vector<std::uint8_t>* data) {
    if (!meta) {
        D::Error("WriteFile Metadata is null");
        return false;
    }
    if (!data) {
        D::Error("WriteFile Data is null");
        return false;
    }
    return WriteFile(path, *meta, std::span<const std::uint8_t>(*data));
}

bool SyncFileReader::Decode(std::span<const std::uint8_t> bytes, std::shared_ptr<CloudMetadata>& meta,
                            std::vector<std::uint8_t>* data, std::string* why) {
    meta.reset();
    if (data) data->clear();
    if (bytes.size() < 2) {
        if (why) *why = "shorter than its metadata length";
        return false;
    }
    // Bytes 44 and 1 give back 300. The size check above matters here too: without it, size() - 2
    // could wrap to a huge number and let a bad length through.
    const std::size_t length = static_cast<std::size_t>(bytes[0]) | (static_cast<std::size_t>(bytes[1]) << 8);
    // The length is bounded by what the file holds, never trusted beyond it.
    if (length > bytes.size() - 2) {
        if (why) *why = "shorter than the metadata it announces";
        return false;
    }
    auto parsed = CloudMetadataUtil::FromBytesToCloudMetadata(bytes.subspan(2, length), why);
    if (!parsed) return false;
    meta = std::move(parsed);
    if (data) data->assign(bytes.begin() + static_cast<std::ptrdiff_t>(2 + length), bytes.end());
    return true;
}

bool SyncFileReader::ReadFileMetadataFromStream(std::istream& stream, std::shared_ptr<CloudMetadata>& meta) {
    meta.reset();
    // Measures what is left from the current position and then returns there, so the length can be
    // checked before the buffer is sized by it.
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (!stream || start < 0 || end < start) return false;
    const auto available = static_cast<std::size_t>(end - start);
    std::uint8_t header[2];
    if (available < 2 || !stream.read(reinterpret_cast<char*>(header), 2)) return false;
    const std::size_t length = static_cast<std::size_t>(header[0]) | (static_cast<std::size_t>(header[1]) << 8);
    if (length > available - 2) return false;
    std::vector<std::uint8_t> text(length);
    if (length > 0 && !stream.read(reinterpret_cast<char*>(text.data()), static_cast<std::streamsize>(length)))
        return false;
    meta = CloudMetadataUtil::FromBytesToCloudMetadata(text);
    return meta != nullptr;
}

bool SyncFileReader::ReadFileMetadata(const std::filesystem::path& path, std::shared_ptr<CloudMetadata>& meta) {
    meta.reset();
    if (path.empty()) {
        D::Error("ReadFileMetadata Path is null");
        return false;
    }
    // The payload is left unread, so checking many files costs little even when the saves are
    // large.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    return ReadFileMetadataFromStream(in, meta);
}

bool SyncFileReader::ReadFile(const std::filesystem::path& path, std::shared_ptr<CloudMetadata>& meta,
                              std::vector<std::uint8_t>& data) {
    meta.reset();
    data.clear();
    if (path.empty()) {
        D::Error("ReadFile Path is null");
        return false;
    }
    std::error_code ec;
    // The error code overload reports false instead of throwing when the path cannot be examined.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto bytes = eng::Files::ReadBytes(path);
    if (!bytes) return false;
    return Decode(*bytes, meta, &data);
}

} // namespace CorvaneCommon::Cloud
