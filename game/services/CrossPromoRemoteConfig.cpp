/*
 * Applies a remote JSON text to the two promotion flags, changing only those it names with a
 * boolean.
 */
#include "game/services/CrossPromoRemoteConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "game/core/D.h"

void CrossPromoRemoteConfig::OverwriteFromJson(std::string_view json) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the error below.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        D::Error("Remote value CrossPromotion is not a JSON object:", std::string(json));
        return;
    }
    const auto read = [&parsed](const char* name, bool& field) {
        auto it = parsed.find(name);
        if (it == parsed.end()) return;
        // No conversion is made: {"isVeskinLive":1} is logged and the flag keeps its value.
        if (it->is_boolean()) field = it->get<bool>();
        else D::Error("Remote value CrossPromotion:", name, "is not true or false:", it->dump());
    };
    read("isOtherGameLive", isOtherGameLive);
    read("isVeskinLive", isVeskinLive);
}
