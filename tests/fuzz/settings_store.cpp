// Fuzz target: the device settings store loading whatever bytes its file
// holds, then saving and loading again: what it saved must read back as the
// same values and be written out the same.
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using eng::SettingsStore;

struct Reading {
    int i;
    float f;
    std::string s;
    bool has;
};

Reading Read(const std::string& key) {
    return {SettingsStore::GetInt(key, -17), SettingsStore::GetFloat(key, -17.5f), SettingsStore::GetString(key, "-"),
            SettingsStore::HasKey(key)};
}

bool Same(const Reading& a, const Reading& b) {
    const bool floats = std::memcmp(&a.f, &b.f, sizeof a.f) == 0 || (std::isnan(a.f) && std::isnan(b.f));
    return a.i == b.i && floats && a.s == b.s && a.has == b.has;
}

// The keys the file names, as far as it is JSON of the store's form; the
// store itself decides whether it takes them.
std::vector<std::string> KeysIn(std::string_view text) {
    std::vector<std::string> keys{"frameRate", "lastPlayedLevel", ""};
    auto root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_object() && root.contains("values") && root["values"].is_object())
        for (const auto& item : root["values"].items()) keys.push_back(item.key());
    return keys;
}

std::string FileText() {
    auto text = eng::Files::ReadAll(SettingsStore::FilePath());
    return text ? *text : std::string("<unreadable>");
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    static const std::vector<std::string> words = {"version", "values", "type", "value", "int", "float", "string", "nan", "inf", "-inf"};
    return fuzz::MutateJson(data, size, maxSize, seed, words);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const std::string_view bytes = fuzz::Text(data, size);
    {
        std::ofstream out(input.dataFolder() / "settings.json", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A change and a save, as the game makes after a choice of the player.
    SettingsStore::SetInt("fuzz.changed", 1);
    const auto keys = KeysIn(bytes);
    std::vector<Reading> loaded;
    for (const auto& key : keys) loaded.push_back(Read(key));
    if (!SettingsStore::Save() || !fuzz::CheckRoundTrips()) return 0;
    const std::string saved = FileText();

    SettingsStore::Reset();
    for (std::size_t k = 0; k < keys.size(); ++k)
        FUZZ_CHECK(Same(Read(keys[k]), loaded[k]), "key \"" + keys[k] + "\" reads differently after a save; saved:\n" + saved);
    FUZZ_CHECK(SettingsStore::GetInt("fuzz.changed") == 1, saved);
    FUZZ_CHECK(SettingsStore::Save(), saved);
    FUZZ_CHECK(FileText() == saved, "saving what was loaded changed the file; first:\n" + saved + "\nthen:\n" + FileText());
    return 0;
}
