#pragma once
// The metadata block of a save file: its format version, when it was made and
// on which device. Stored as compact JSON with exactly these three members.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace CorvaneCommon::Cloud {

struct SaveMetadata {
    int Version = 1;
    std::int64_t TimeStamp = 0; // milliseconds since 1970-01-01 of the device's clock
    std::string DeviceUniqueIdentifier;

    // Metadata for a file that has none yet: version 1, now, this device.
    static SaveMetadata Fresh();

    nlohmann::ordered_json ToJson() const;
    // None (and the reason) when the text is not a metadata record.
    static std::optional<SaveMetadata> FromJson(const nlohmann::ordered_json& j, std::string* why = nullptr);

    bool operator==(const SaveMetadata&) const = default;
};

} // namespace CorvaneCommon::Cloud
