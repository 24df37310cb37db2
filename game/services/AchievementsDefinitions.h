#pragma once
// Which achievement each level unlocks, per store: a data asset whose
// dictionary is keyed by LevelName value names. Only the velmora id is read.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/core/SerializableDictionary.h"

struct AchievementData {
    std::string steam;
    std::string googlePlay;
    std::string pomelle;
    std::string sollari;
    std::string velmora;

    bool operator==(const AchievementData&) const = default;
};
void from_json(const nlohmann::ordered_json& j, AchievementData& data);
void to_json(nlohmann::ordered_json& j, const AchievementData& data);

class SerializableDictionary_string_achievement : public CorvaneCommon::SerializableDictionary<std::string, AchievementData> {
public:
    SerializableDictionary_string_achievement() = default;
    SerializableDictionary_string_achievement(const SerializableDictionary<std::string, AchievementData>& base)
        : SerializableDictionary(base) {}
};

class AchievementsDefinitions {
public:
    SerializableDictionary_string_achievement _data;

    // The record of the level, or null.
    const AchievementData* GetAchievementDataForLevel(const std::string& levelName) const;

    // The asset of that name ({"_data": {"_keys": [...], "_values": [...]}});
    // null, with an error logged, when it is missing or malformed.
    static std::shared_ptr<const AchievementsDefinitions> Load(std::string_view name);
};
