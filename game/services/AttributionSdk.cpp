/*
 * Holds the one current attribution SDK, reads its settings from a resource, and provides an
 * implementation that appends each call as a JSON line. Current hands out a plain pointer while
 * the holder keeps ownership, so callers should fetch it for each use: Set or a reset may destroy
 * the object behind it.
 */
#include "game/services/AttributionSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reset.h"
#include "engine/scene/Resources.h"

namespace {
std::shared_ptr<IAttributionSdk> s_current;
const eng::ResetRegistration s_reset(100, [] { s_current.reset(); });
} // namespace

IAttributionSdk* AttributionSdk::Current() { return s_current.get(); }
void AttributionSdk::Set(std::shared_ptr<IAttributionSdk> sdk) { s_current = std::move(sdk); }

AttributionSettings AttributionSettings::Load() {
    AttributionSettings settings;
    if (!eng::Resources::Locate("AttributionSettings")) return settings;
    auto asset = eng::Resources::Load<eng::JsonAsset>("AttributionSettings");
    if (!asset || !asset->json.is_object()) return settings;
    const auto& j = asset->json;
    // Each setting is taken separately and only when it is text; a missing or differently typed
    // one stays empty.
    if (j.contains("devKey") && j["devKey"].is_string()) settings.devKey = j["devKey"].get<std::string>();
    if (j.contains("appId") && j["appId"].is_string()) settings.appId = j["appId"].get<std::string>();
    return settings;
}

void RecordingAttributionSdk::Init(const std::string& devKey, const std::string& appId) {
    ++_inits;
    _out.Append(nlohmann::ordered_json{{"init", true}, {"devKeySet", !devKey.empty()}, {"appId", appId}}.dump());
}
void RecordingAttributionSdk::SetCustomerUserId(const std::string& id) {
    _out.Append(nlohmann::ordered_json{{"customerUserId", id}}.dump());
}
void RecordingAttributionSdk::Start() { _out.Append(R"({"start":true})"); }
void RecordingAttributionSdk::SendEvent(const std::string& name, const AttributionValues& values) {
    nlohmann::ordered_json j;
    j["event"] = name;
    // Without values the member is left out: {"event":"af_login"}, but
    // {"event":"cumulative_session_time","values":{"timeInMinutes":"5"}}.
    if (!values.empty()) j["values"] = values;
    _out.Append(j.dump());
}
