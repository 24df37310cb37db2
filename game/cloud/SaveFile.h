#pragma once
// The layout of a save file: the length of the metadata block as a 16-bit
// little-endian number, the metadata as compact JSON, then the payload.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/cloud/SaveMetadata.h"

namespace CorvaneCommon::Cloud {

class SaveFile {
public:
    struct Contents {
        SaveMetadata metadata;
        std::vector<std::uint8_t> payload;
    };

    // None when the metadata does not fit the 16-bit length.
    static std::optional<std::vector<std::uint8_t>> Encode(const SaveMetadata& metadata,
                                                           std::span<const std::uint8_t> payload);
    // None (and the reason) for bytes that are not a save file.
    static std::optional<Contents> Decode(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
};

} // namespace CorvaneCommon::Cloud
