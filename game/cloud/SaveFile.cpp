/*
 * Turns metadata and payload into the bytes of one save file and back. Encode and Decode mirror
 * each other, so a change to the layout has to be made in both.
 */
#include "game/cloud/SaveFile.h"

#include <limits>

namespace CorvaneCommon::Cloud {

std::optional<std::vector<std::uint8_t>> SaveFile::Encode(const SaveMetadata& metadata,
                                                          std::span<const std::uint8_t> payload) {
    const std::string meta = metadata.ToJson().dump();
    // The length has two bytes, so metadata above 65535 bytes is refused rather than cut.
    if (meta.size() > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(2 + meta.size() + payload.size());
    out.push_back(static_cast<std::uint8_t>(meta.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>((meta.size() >> 8) & 0xFF));
    out.insert(out.end(), meta.begin(), meta.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<SaveFile::Contents> SaveFile::Decode(std::span<const std::uint8_t> bytes, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<Contents> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (bytes.size() < 2) return fail("shorter than its metadata length");
    // Low byte first: a length of 300 is stored as 2C 01 and read as 44 + 256.
    const std::size_t length = static_cast<std::size_t>(bytes[0]) | (static_cast<std::size_t>(bytes[1]) << 8);
    if (bytes.size() < 2 + length) return fail("shorter than the metadata it announces");
    const std::string meta(reinterpret_cast<const char*>(bytes.data() + 2), length);
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(meta, nullptr, false);
    if (j.is_discarded()) return fail("its metadata is not JSON");
    std::string reason;
    auto metadata = SaveMetadata::FromJson(j, &reason);
    if (!metadata) return fail(reason);
    Contents out;
    out.metadata = *metadata;
    // The payload has no length of its own: it is whatever follows the metadata, possibly nothing.
    out.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(2 + length), bytes.end());
    return out;
}

} // namespace CorvaneCommon::Cloud
