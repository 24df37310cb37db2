#pragma once
// The metadata record at the head of every save file: "Version",
// "TimeStamp" (UTC, 100-nanosecond ticks since 1 January of year 1, as
// decimal text) and "DeviceUniqueIdentifier", all text values of a
// KeyValueData.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/cloud/KeyValueData.h"

namespace CorvaneCommon::Cloud {

class ICloudMetadata {
public:
    virtual ~ICloudMetadata() = default;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key,
                                                 std::optional<std::string> defaultValue) const = 0;
    virtual bool ContainsKey(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // The "TimeStamp" ticks; none when it is not a whole number.
    virtual std::optional<std::int64_t> GetDateTime() const = 0;
    virtual std::optional<std::string> VersionString() const = 0;
    virtual void SetVersionString(const std::string& version) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual std::string DeviceUniqueID() const = 0;
    virtual void WriteDeviceUniqueID() = 0;
    virtual const KeyValueData& Values() const = 0;
};

class CloudMetadata : public KeyValueData, public ICloudMetadata {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10000;
    // Ticks of 1970-01-01 00:00 UTC.
    static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

    // Version none: the configured version (CloudConfig::CurrentMetaDataVersion).
    static std::shared_ptr<CloudMetadata> Create(std::optional<std::string> version = std::nullopt);

    std::int32_t GetInt(const std::string& key, std::int32_t d) const override { return KeyValueData::GetInt(key, d); }
    float GetFloat(const std::string& key, float d) const override { return KeyValueData::GetFloat(key, d); }
    std::optional<std::string> GetString(const std::string& key, std::optional<std::string> d) const override {
        return KeyValueData::GetString(key, std::move(d));
    }
    bool ContainsKey(const std::string& key) const override { return KeyValueData::ContainsKey(key); }
    void SetInt(const std::string& key, std::int32_t v) override { KeyValueData::SetInt(key, v); }
    void SetFloat(const std::string& key, float v) override { KeyValueData::SetFloat(key, v); }
    void SetString(const std::string& key, const std::string& v) override { KeyValueData::SetString(key, v); }
    void DeleteKey(const std::string& key) override { KeyValueData::DeleteKey(key); }
    std::optional<std::int64_t> GetDateTime() const override;
    std::optional<std::string> VersionString() const override;
    void SetVersionString(const std::string& version) override;
    std::string DeviceUniqueID() const override;
    void WriteDeviceUniqueID() override;
    const KeyValueData& Values() const override { return *this; }

    // Now, in UTC ticks; tests replace the source (null restores the system clock).
    static std::int64_t NowTicks();
    static void SetTickSource(std::function<std::int64_t()> source);
    // This device's identifier; tests act as other devices by setting it.
    static const std::string& ThisDeviceIdentifier();
    static void SetThisDeviceIdentifier(std::string id);
};

class CloudMetadataUtil {
public:
    static std::vector<std::uint8_t> ToBytes(const ICloudMetadata& metadata);
    static std::string ToJson(const ICloudMetadata& metadata);
    static std::string ToJsonPretty(const ICloudMetadata& metadata);
    static std::string FromBytes(std::span<const std::uint8_t> data);
    // None for empty text or anything that is not a metadata record. The
    // flat form the first local saves wrote ({"Version":1,"TimeStamp":<ms
    // since 1970>,"DeviceUniqueIdentifier":".."}) reads as the same record.
    static std::shared_ptr<CloudMetadata> FromJson(const std::string& json, std::string* why = nullptr);
    static std::shared_ptr<CloudMetadata> FromBytesToCloudMetadata(std::span<const std::uint8_t> data,
                                                                   std::string* why = nullptr);
    static std::optional<std::int64_t> GetDateTimeFromMetadata(const ICloudMetadata& metadata) {
        return metadata.GetDateTime();
    }
};

} // namespace CorvaneCommon::Cloud
