/*
 * Creates the metadata stored with saves, gives typed access to its version, time stamp and device
 * id, and converts it to and from JSON. Everything is kept as text under the CloudConstant keys,
 * with the time as a decimal tick count. Reading accepts two shapes: the keyed one, loaded by the
 * metadata object itself, and an older flat record, which FromFlat translates into the same keys.
 * The clock and the device id come from a shared Clocks object that can be replaced and that a
 * reset restores.
 */
#include "game/cloud/CloudMetadata.h"

#include <charconv>
#include <cstdint>
#include <chrono>
#include <utility>

#include "engine/core/Reset.h"
#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudConstant.h"

namespace CorvaneCommon::Cloud {
namespace {

using Json = nlohmann::ordered_json;

// This runtime has no per-device identity; every file of this device names the same one.
constexpr const char* kDefaultDevice = "local-device";

struct Clocks {
    // Empty means the system clock; SetTickSource puts a replacement here.
    std::function<std::int64_t()> ticks;
    std::string device = kDefaultDevice;
};
Clocks& clocks() {
    static Clocks c;
    return c;
}
const eng::ResetRegistration kReset(50, [] { clocks() = Clocks{}; });

// The whole text has to be one number: "12x", " 12" and a value beyond 64 bits all give none.
std::optional<std::int64_t> ParseTicks(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return value;
}

// The first local saves' flat record: Version and TimeStamp numbers, the device as text.
std::shared_ptr<CloudMetadata> FromFlat(const Json& j, std::string* why) {
    // Lets each check set the optional reason and return null in one statement.
    auto fail = [&](const char* reason) -> std::shared_ptr<CloudMetadata> {
        if (why) *why = reason;
        return nullptr;
    };
    auto meta = std::make_shared<CloudMetadata>();
    // Numbers the first saves' fields could not hold are damage, not values to wrap.
    if (j.contains("Version")) {
        const Json& v = j["Version"];
        // Unsigned values are tested as unsigned, since reading a huge one as signed could wrap it
        // into range first. 2147483647 passes and 2147483648 is refused.
        if (!v.is_number_integer() || (v.is_number_unsigned() ? !std::in_range<std::int32_t>(v.get<std::uint64_t>())
                                                              : !std::in_range<std::int32_t>(v.get<std::int64_t>())))
            return fail("\"Version\" is not a whole number in range");
        meta->SetString(CloudConstant::VERSION_KEY, std::to_string(v.get<std::int64_t>()));
    }
    if (j.contains("TimeStamp")) {
        const Json& t = j["TimeStamp"];
        // The largest millisecond count whose tick value still fits 64 bits. kMin below is the
        // matching lower end, where the tick value would reach zero, so the sum further down can
        // neither overflow nor turn negative.
        constexpr std::int64_t kMax = (INT64_MAX - CloudMetadata::kUnixEpochTicks) / CloudMetadata::kTicksPerMillisecond;
        constexpr std::int64_t kMin = -CloudMetadata::kUnixEpochTicks / CloudMetadata::kTicksPerMillisecond;
        // A large unsigned number has to be refused before the signed read that follows, where it
        // would wrap.
        if (!t.is_number_integer() || (t.is_number_unsigned() && t.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)))
            return fail("\"TimeStamp\" is not a whole number in range");
        const std::int64_t ms = t.get<std::int64_t>();
        if (ms < kMin || ms > kMax) return fail("\"TimeStamp\" is not a whole number in range");
        // Moves the stamp from Unix milliseconds to the tick scale NowTicks uses: a TimeStamp of 0
        // becomes kUnixEpochTicks itself.
        meta->SetString(CloudConstant::TIME_STAMP_KEY,
                        std::to_string(CloudMetadata::kUnixEpochTicks + ms * CloudMetadata::kTicksPerMillisecond));
    }
    if (j.contains("DeviceUniqueIdentifier")) {
        if (!j["DeviceUniqueIdentifier"].is_string()) return fail("\"DeviceUniqueIdentifier\" is not a text");
        meta->SetString(CloudConstant::DEVICE_UNIQUE_ID_KEY, j["DeviceUniqueIdentifier"].get<std::string>());
    }
    // Fields absent from the record stay unset and are not an error.
    return meta;
}

} // namespace

std::int64_t CloudMetadata::NowTicks() {
    if (clocks().ticks) return clocks().ticks();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 nanoseconds, hence the division; 250 ns count as 2 ticks. The epoch offset
    // is added because system_clock counts from 1970.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}
void CloudMetadata::SetTickSource(std::function<std::int64_t()> source) { clocks().ticks = std::move(source); }
const std::string& CloudMetadata::ThisDeviceIdentifier() { return clocks().device; }
void CloudMetadata::SetThisDeviceIdentifier(std::string id) { clocks().device = std::move(id); }

// Without a version argument, the one of the current configuration is used, or the default when
// there is none.
std::shared_ptr<CloudMetadata> CloudMetadata::Create(std::optional<std::string> version) {
    auto meta = std::make_shared<CloudMetadata>();
    meta->SetString(CloudConstant::VERSION_KEY, version ? *version : CloudConfig::CurrentMetaDataVersion());
    meta->SetString(CloudConstant::TIME_STAMP_KEY, std::to_string(NowTicks()));
    meta->WriteDeviceUniqueID();
    return meta;
}

// None both for a missing stamp and for text that is not a plain number, so callers cannot tell
// the two apart.
std::optional<std::int64_t> CloudMetadata::GetDateTime() const {
    auto text = GetString(CloudConstant::TIME_STAMP_KEY, std::nullopt);
    return text ? ParseTicks(*text) : std::nullopt;
}

std::optional<std::string> CloudMetadata::VersionString() const {
    return GetString(CloudConstant::VERSION_KEY, std::nullopt);
}
void CloudMetadata::SetVersionString(const std::string& version) { SetString(CloudConstant::VERSION_KEY, version); }

std::string CloudMetadata::DeviceUniqueID() const {
    // This device's id is passed as the fallback, so there is a value to dereference, and metadata
    // without a stored id counts as this device's.
    return *GetString(CloudConstant::DEVICE_UNIQUE_ID_KEY, ThisDeviceIdentifier());
}
void CloudMetadata::WriteDeviceUniqueID() { SetString(CloudConstant::DEVICE_UNIQUE_ID_KEY, ThisDeviceIdentifier()); }

// The bytes are the compact JSON text without a terminating zero, which is what FromBytes expects
// back.
std::vector<std::uint8_t> CloudMetadataUtil::ToBytes(const ICloudMetadata& metadata) {
    const std::string text = ToJson(metadata);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
std::string CloudMetadataUtil::ToJson(const ICloudMetadata& metadata) { return metadata.Values().ToJson(); }
std::string CloudMetadataUtil::ToJsonPretty(const ICloudMetadata& metadata) {
    return metadata.Values().ToJsonValue().dump(2);
}
std::string CloudMetadataUtil::FromBytes(std::span<const std::uint8_t> data) {
    return std::string(data.begin(), data.end());
}

// Returns null for unusable input and, if why is given, puts the reason there. The format is
// recognised by its keys alone.
std::shared_ptr<CloudMetadata> CloudMetadataUtil::FromJson(const std::string& json, std::string* why) {
    if (json.empty()) {
        if (why) *why = "the metadata is empty";
        return nullptr;
    }
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested next.
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded()) {
        if (why) *why = "the metadata is not JSON";
        return nullptr;
    }
    if (!j.is_object()) {
        if (why) *why = "the metadata is not a JSON object";
        return nullptr;
    }
    // One of the three value tables is enough to mark the keyed format, and it wins even if a flat
    // field name is present too. An object with neither, such as {}, also goes to the keyed
    // loader.
    const bool keyed = j.contains("_floatValues") || j.contains("_intValues") || j.contains("_stringValues");
    if (!keyed && (j.contains("Version") || j.contains("TimeStamp") || j.contains("DeviceUniqueIdentifier")))
        return FromFlat(j, why);
    auto meta = std::make_shared<CloudMetadata>();
    if (!meta->LoadFromJsonValue(j, why)) return nullptr;
    return meta;
}

std::shared_ptr<CloudMetadata> CloudMetadataUtil::FromBytesToCloudMetadata(std::span<const std::uint8_t> data,
                                                                           std::string* why) {
    return FromJson(FromBytes(data), why);
}

} // namespace CorvaneCommon::Cloud
