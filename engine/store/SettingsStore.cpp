/*
 * Keeps int, float and string settings in one in-memory map and moves them to and from a JSON
 * file. The first call that needs the values loads the file; getters, setters and deletes then
 * touch the map alone, and a change reaches the disk only through Save. All calls share one
 * StoreState without a lock, so callers must not use it from several threads at once. A file that
 * cannot be understood is copied aside before a save may replace it. SetFilePath and Reset throw
 * the whole state away, unsaved changes included.
 */
#include "engine/store/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"

namespace eng {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// ToJson writes this number and FromText accepts no other, so raising it makes existing files
// count as damaged unless FromText also learns to read the old form.
constexpr int kFileVersion = 1;
constexpr const char* kFileName = "settings.json";

using Value = std::variant<int, float, std::string>;

struct StoreState {
    // Empty until SetFilePath or Load fills it; while empty, FilePath follows the persistent data
    // folder.
    std::optional<fs::path> filePath;
    // Means a load was tried, not that it succeeded, so a bad file is read and reported once
    // instead of at every get.
    bool loaded = false;
    // Sorted, so the file's member order does not depend on the order of use.
    std::map<std::string, Value, std::less<>> values;
    // A damaged file that could not be copied aside yet: saving would destroy
    // the only copy, so Save tries the copy again first.
    std::optional<std::string> damagedContent;
};

StoreState& State() {
    static StoreState s;
    return s;
}

ResetRegistration resetSettings(11, [] { SettingsStore::Reset(); });

// --- float text -----------------------------------------------------------

// The shortest decimal that reads back as the same float, as JSON numbers are
// read (to double, then to float). Values JSON cannot hold are kept as text.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that identifies the float: 0.1f
    // becomes "0.1" and is saved as 0.1, where a plain cast to double would be saved as
    // 0.10000000149011612.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = 0;
    auto read = std::from_chars(buffer, written.ptr, d);
    // The way back is checked because the text passes through double on its way to float. The sign
    // is compared apart, since -0.0 == 0.0 holds and would hide a lost minus.
    if (written.ec == std::errc{} && read.ec == std::errc{} && static_cast<float>(d) == f &&
        std::signbit(d) == std::signbit(f))
        return d;
    return static_cast<double>(f); // always exact, only less readable
}

std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) {
        const double d = j.get<double>();
        const double largest = std::numeric_limits<float>::max();
        // The shortest text of the largest float reads as a double a little above
        // it; everything below the midpoint to 2^128 rounds to it.
        const double roundsToLargest = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // The largest float is 2^128 - 2^104, so the midpoint is 2^128 - 2^103, about
        // 3.40282357e38. The midpoint itself would round to infinity, hence >=. The text
        // 3.4028235e38 lies above the largest float but below the midpoint, so it passes here and
        // is clamped on the next line.
        if (!std::isfinite(d) || std::fabs(d) >= roundsToLargest) return std::nullopt;
        if (std::fabs(d) > largest) return static_cast<float>(std::copysign(largest, d));
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<int> IntFromJson(const Json& j) {
    // This test must come first: is_number_integer is true for unsigned numbers too, and reading
    // 18446744073709551615 as int64 would give -1 and pass the range check. A number written as
    // 2.0 is neither kind and is refused.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// --- file form ------------------------------------------------------------

Json ToJson(const std::map<std::string, Value, std::less<>>& values) {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        // The type is stored because the value alone can be ambiguous: a NaN float and the string
        // "nan" have the same JSON value.
        Json entry = Json::object();
        if (auto* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = FloatToJson(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        entries[key] = std::move(entry);
    }
    Json root = Json::object();
    root["version"] = kFileVersion;
    root["values"] = std::move(entries);
    return root;
}

// Fills `out` from the file's text, or says what is wrong with it.
std::optional<std::string> FromText(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return "it is not JSON";
    if (!root.is_object()) return "the top level is not an object";
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != kFileVersion)
        return "it has no version " + std::to_string(kFileVersion);
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) return "it has no \"values\" object";

    // One bad entry refuses the whole file. Entries before it are already in `out` by then, so the
    // caller must discard `out` when a problem is returned.
    for (const auto& [key, entry] : values->items()) {
        const std::string where = "value \"" + key + "\" ";
        if (!entry.is_object()) return where + "is not an object";
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || !type->is_string()) return where + "has no type";
        if (value == entry.end()) return where + "has no value";
        const auto& typeName = type->get_ref<const std::string&>();
        if (typeName == "int") {
            auto i = IntFromJson(*value);
            if (!i) return where + "is not an int";
            out[key] = *i;
        } else if (typeName == "float") {
            auto f = FloatFromJson(*value);
            if (!f) return where + "is not a float";
            out[key] = *f;
        } else if (typeName == "string") {
            if (!value->is_string()) return where + "is not a string";
            out[key] = value->get<std::string>();
        } else {
            return where + "has the unknown type \"" + typeName + "\"";
        }
    }
    return std::nullopt;
}

void Load() {
    auto& s = State();
    s.loaded = true;
    s.values.clear();
    s.damagedContent.reset();

    // Pinned at load, so the values are saved where they came from.
    const fs::path file = SettingsStore::FilePath();
    s.filePath = file;
    Files::RemoveStaleTemporaries(file);
    if (!Files::Exists(file)) return;
    auto text = Files::ReadAll(file);
    if (!text) return; // the read failure is already logged

    // Filled apart from the state, so a file that fails halfway leaves no settings behind.
    std::map<std::string, Value, std::less<>> loaded;
    std::optional<std::string> problem;
    try {
        problem = FromText(*text, loaded);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem) {
        s.values = std::move(loaded);
        return;
    }

    auto kept = Files::KeepDamaged(file, *text);
    if (kept) {
        Log::Error("settings file '" + file.string() + "' is damaged (" + *problem +
                   "); starting with no settings; the damaged file was kept as '" + kept->string() + "'");
    } else {
        // Save retries the copy from this text and does not read the file again.
        s.damagedContent = std::move(*text);
        Log::Error("settings file '" + file.string() + "' is damaged (" + *problem +
                   "); starting with no settings; it could not be copied aside, so it will not be saved over");
    }
}

// Value access goes through here. FilePath, SetFilePath and Reset use State() directly, so they
// never cause a read.
StoreState& Loaded() {
    auto& s = State();
    if (!s.loaded) Load();
    return s;
}

// The file is JSON, whose text must be UTF-8; anything else would make every
// later Save fail, so it is refused when set.
bool ValidText(std::string_view text, std::string_view what, std::string_view key) {
    // By default dump() throws on invalid UTF-8, so a trial dump is the check.
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const std::exception&) {
        // The key may itself be the bad text, so its invalid bytes are replaced to make it
        // printable.
        const std::string shown = Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
        Log::Error("settings: refused " + std::string(what) + " for key " + shown + ": it is not valid UTF-8");
        return false;
    }
}

// Loads before storing, or a later first load would clear the new value. A key takes the type of
// its last set: after SetFloat on an int key, GetInt answers its default.
template <class T>
void Set(std::string_view key, T value) {
    if (!ValidText(key, "the key", key)) return;
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

// Null when the key is absent or holds another type; nothing is converted, so GetInt on the string
// "5" gives the default. The pointer leads into the map and must be used before the entry is
// changed or erased.
template <class T>
const T* Find(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

} // namespace

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!ValidText(value, "the text value", key)) return;
    // Copied to std::string because Set stores T as it is and Value has no string_view
    // alternative.
    Set(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) {
    // True for a value of any type, so a getter of another type can still answer its default.
    auto& values = Loaded().values;
    return values.find(key) != values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

// The file keeps its entries until the next Save.
void SettingsStore::DeleteAll() { Loaded().values.clear(); }

bool SettingsStore::Save() {
    // Loading first matters even when nothing was read yet: otherwise Save would write an empty
    // map over the existing settings.
    auto& s = Loaded();
    const fs::path file = FilePath();
    if (s.damagedContent) {
        auto kept = Files::KeepDamaged(file, *s.damagedContent);
        if (!kept) {
            Log::Error("settings not saved: the damaged file '" + file.string() + "' could not be copied aside");
            return false;
        }
        Log::Warning("settings: the damaged file '" + file.string() + "' was kept as '" + kept->string() + "'");
        // Cleared only once the copy exists, so a failed copy keeps blocking saves and a
        // successful one is not repeated.
        s.damagedContent.reset();
    }
    std::string text;
    try {
        // The full text is built before the file is touched, so a failure here leaves the old file
        // as it was.
        text = ToJson(s.values).dump(2) + "\n";
    } catch (const std::exception& e) {
        Log::Error("settings not saved to '" + file.string() + "': " + e.what());
        return false;
    }
    if (!Files::WriteAll(file, text)) {
        Log::Error("settings not saved to '" + file.string() + "': the file could not be written; the values stay in memory");
        return false;
    }
    return true;
}

fs::path SettingsStore::FilePath() {
    auto& s = State();
    // Not remembered here, so until the first load a change of the persistent data folder still
    // moves the settings file.
    if (!s.filePath) return Folders::PersistentDataPath() / kFileName;
    return *s.filePath;
}

void SettingsStore::SetFilePath(const fs::path& path) {
    auto& s = State();
    // Replacing the state also clears `loaded`, so the next use reads the new file; setting the
    // same path again forces a reload.
    s = StoreState{};
    s.filePath = path;
}

// Forgets the path as well, so the next load asks Folders for it again.
void SettingsStore::Reset() { State() = StoreState{}; }

} // namespace eng
