/*
 * Holds the one current analytics implementation and provides one that appends each call as a JSON
 * line. The holder owns the object, and the pointer from Current is only good until the next Set
 * or reset.
 */
#include "game/services/EngineAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reset.h"

namespace {
std::shared_ptr<IEngineAnalytics> s_current;
const eng::ResetRegistration s_reset(100, [] { s_current.reset(); });
} // namespace

IEngineAnalytics* EngineAnalytics::Current() { return s_current.get(); }
void EngineAnalytics::Set(std::shared_ptr<IEngineAnalytics> analytics) { s_current = std::move(analytics); }

void RecordingEngineAnalytics::SetExternalUserId(const std::string& id) {
    _out.Append(nlohmann::ordered_json{{"externalUserId", id}}.dump());
}
void RecordingEngineAnalytics::StartDataCollection() { _out.Append(R"({"dataCollection":true})"); }
void RecordingEngineAnalytics::StopDataCollection() { _out.Append(R"({"dataCollection":false})"); }
void RecordingEngineAnalytics::RecordEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json j;
    j["event"] = name;
    if (!parameters.empty()) {
        // Built key by key to get an object, as a vector of pairs assigned directly would become
        // an array of arrays. Parameters keep their given order; a repeated key keeps its first
        // place and its last value.
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const auto& [key, value] : parameters) p[key] = value;
        j["parameters"] = p;
    }
    _out.Append(j.dump());
}
