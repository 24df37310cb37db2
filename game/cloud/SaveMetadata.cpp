/*
 * Creates, writes and reads the metadata record of a save file. Fresh turns the clock's calendar
 * fields into a millisecond count through DaysFromCivil. FromJson takes back what ToJson writes
 * and passes each number through WholeNumber, so a value that does not fit is refused instead of
 * wrapped.
 */
#include "game/cloud/SaveMetadata.h"

#include <utility>

#include "engine/platform/Clock.h"

namespace CorvaneCommon::Cloud {
namespace {

// Days from 1970-01-01 to the date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080
    // - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The number as a T, or none when it is no whole number or T cannot hold it
// (unsigned and signed are told apart, so 2^64-1 is never read as -1).
template <class T>
std::optional<T> WholeNumber(const nlohmann::ordered_json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (!std::in_range<T>(u)) return std::nullopt;
        return static_cast<T>(u);
    }
    // This test also accepts unsigned numbers, so the unsigned branch has to come first.
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (!std::in_range<T>(i)) return std::nullopt;
        return static_cast<T>(i);
    }
    return std::nullopt;
}

// This runtime has no per-device identity yet; every file names the same one.
constexpr const char* kThisDevice = "local-device";

} // namespace

SaveMetadata SaveMetadata::Fresh() {
    const eng::LocalDateTime now = eng::Clock::Now();
    SaveMetadata m;
    // The day count is 64-bit, which keeps the whole product 64-bit. 1970-01-02 01:02:03.004 gives
    // 1502 minutes, so 90120000 + 3004 = 90123004.
    m.TimeStamp = ((DaysFromCivil(now.year, now.month, now.day) * 24 + now.hour) * 60 + now.minute) * 60000LL +
                  now.second * 1000LL + now.millisecond;
    m.DeviceUniqueIdentifier = kThisDevice;
    return m;
}

nlohmann::ordered_json SaveMetadata::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Version"] = Version;
    j["TimeStamp"] = TimeStamp;
    j["DeviceUniqueIdentifier"] = DeviceUniqueIdentifier;
    return j;
}

// A missing member keeps its default and an unknown one is ignored, so {} reads as version 1,
// stamp 0 and no device. A member of the wrong kind fails the whole record.
std::optional<SaveMetadata> SaveMetadata::FromJson(const nlohmann::ordered_json& j, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<SaveMetadata> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("the metadata is not a JSON object");
    SaveMetadata m;
    if (j.contains("Version")) {
        auto version = WholeNumber<int>(j["Version"]);
        if (!version) return fail("\"Version\" is not a whole number in range");
        m.Version = *version;
    }
    if (j.contains("TimeStamp")) {
        auto stamp = WholeNumber<std::int64_t>(j["TimeStamp"]);
        if (!stamp) return fail("\"TimeStamp\" is not a whole number in range");
        m.TimeStamp = *stamp;
    }
    if (j.contains("DeviceUniqueIdentifier")) {
        if (!j["DeviceUniqueIdentifier"].is_string()) return fail("\"DeviceUniqueIdentifier\" is not a text");
        m.DeviceUniqueIdentifier = j["DeviceUniqueIdentifier"].get<std::string>();
    }
    return m;
}

} // namespace CorvaneCommon::Cloud
