/*
 * Reads the per-store achievement ids from a JSON asset and looks them up by level name. Load
 * turns parsing errors into a log entry and a null result, so a caller sees either a whole set of
 * definitions or none.
 */
#include "game/services/AchievementsDefinitions.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"
#include "game/core/D.h"

namespace {
// A missing or non-text entry leaves the field as it was, which is empty in a fresh record.
void ReadText(const nlohmann::ordered_json& j, const char* name, std::string& field) {
    if (auto it = j.find(name); it != j.end() && it->is_string()) field = it->get<std::string>();
}
} // namespace

void from_json(const nlohmann::ordered_json& j, AchievementData& data) {
    if (!j.is_object()) throw std::runtime_error("an achievement record must be an object");
    ReadText(j, "steam", data.steam);
    ReadText(j, "googlePlay", data.googlePlay);
    ReadText(j, "pomelle", data.pomelle);
    ReadText(j, "sollari", data.sollari);
    ReadText(j, "velmora", data.velmora);
}

void to_json(nlohmann::ordered_json& j, const AchievementData& data) {
    j = {{"steam", data.steam}, {"googlePlay", data.googlePlay}, {"pomelle", data.pomelle},
         {"sollari", data.sollari}, {"velmora", data.velmora}};
}

// Keys and values are parallel lists, so the key's index finds its record. The result points into
// this object and must not outlive it.
const AchievementData* AchievementsDefinitions::GetAchievementDataForLevel(const std::string& levelName) const {
    const auto& keys = _data.keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == levelName) return &_data.values()[i];
    return nullptr;
}

std::shared_ptr<const AchievementsDefinitions> AchievementsDefinitions::Load(std::string_view name) {
    auto asset = eng::Resources::Load<eng::JsonAsset>(name);
    if (!asset) return nullptr;
    auto definitions = std::make_shared<AchievementsDefinitions>();
    // A missing "_data" makes at() throw, so it ends in the same catch as a bad record.
    try {
        const auto& data = asset->json.at("_data");
        definitions->_data = SerializableDictionary_string_achievement::FromJson(data);
    } catch (const std::exception& e) {
        D::Error("Achievement definitions", std::string(name), "cannot be read:", e.what());
        return nullptr;
    }
    return definitions;
}
