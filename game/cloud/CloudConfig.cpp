/*
 * Turns the settings asset's JSON into a CloudConfig and chooses the platform configuration whose
 * factory methods make the back end and the account system. LoadCloudConfig finds the asset,
 * FromJson reads its fields, and MakePlatformConfig builds the platform part unless an override
 * supplies it. The override and the current configuration sit in one shared Statics object, which
 * a reset empties. Loading does not make a configuration current: that takes a separate call to
 * SetCurrent, and until then CurrentMetaDataVersion answers with the default.
 */
#include "game/cloud/CloudConfig.h"

#include <algorithm>

#include "engine/core/Reset.h"
#include "engine/scene/Resources.h"
#include "game/cloud/CloudLog.h"
#include "game/cloud/EditorBackend.h"
#include "game/cloud/OfflineBackend.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {
namespace {

struct Statics {
    std::function<std::shared_ptr<BaseCloudConfig>()> platformOverride;
    // Weak, so this record does not keep a configuration alive after its owner has let it go.
    std::weak_ptr<CloudConfig> current;
};
// The object is built on first use, so code run during static initialisation can call this
// whatever the order of the files.
Statics& statics() {
    static Statics s;
    return s;
}
// Assigning a fresh Statics drops both the platform override and the current configuration.
const eng::ResetRegistration kReset(50, [] { statics() = Statics{}; });

// A missing key keeps the given value silently, and a value of the wrong type keeps it with a log
// line. For defaultSaveSlotsSize, 25 becomes 10, while 2.5 is no whole number and leaves the 6.
int Ranged(const nlohmann::ordered_json& j, const char* key, int value, int min, int max) {
    if (!j.contains(key)) return value;
    if (!j[key].is_number_integer()) {
        D::Error("Cloud Core Config:", key, "is not a whole number; it stays", value);
        return value;
    }
    // Read wide and clamped before narrowing: 3000000000 does not fit an int, but here it ends at
    // max instead of wrapping.
    const long long read = j[key].get<long long>();
    const int clamped = static_cast<int>(std::clamp<long long>(read, min, max));
    if (clamped != read) D::Error("Cloud Core Config:", key, read, "is outside", min, "to", max, "; it is", clamped);
    return clamped;
}

// Unlike Ranged, this clamps without logging: 1.5 becomes 1. Whole numbers are accepted too.
float Probability(const nlohmann::ordered_json& j, const char* key) {
    if (!j.contains(key)) return 0;
    if (!j[key].is_number()) {
        D::Error("Cloud Core Config:", key, "is not a number; it is 0");
        return 0;
    }
    return std::clamp(j[key].get<float>(), 0.0f, 1.0f);
}

} // namespace

// Null when there is no platform configuration, which happens when an override returned null.
std::shared_ptr<BaseCloudSystem> CloudConfig::CreateCloudServiceProvider(CloudService& service) {
    return platformConfig ? platformConfig->CreateCloudServiceProvider(service) : nullptr;
}
std::shared_ptr<AccountSystem> CloudConfig::CreateAccountSystem(CloudService& service) {
    return platformConfig ? platformConfig->CreateAccountSystem(service) : nullptr;
}

// Both flags change together, because CloudLog has its own copy and does not look at the
// configuration.
void CloudConfig::SetCloudLog(bool show) {
    _showLogs = show;
    CloudLog::showLogs = show;
}

std::shared_ptr<BaseCloudConfig> CloudConfig::MakePlatformConfig(const std::string& type, const nlohmann::ordered_json& j) {
    if (type == "EditorConfig") {
        auto editor = std::make_shared<EditorConfig>();
        editor->failProbability = Probability(j, "failProbability");
        editor->conflictProbability = Probability(j, "conflictProbability");
        editor->duplicateProbability = Probability(j, "duplicateProbability");
        if (j.contains("keepOperationsOnReset") && j["keepOperationsOnReset"].is_boolean())
            editor->keepOperationsOnReset = j["keepOperationsOnReset"].get<bool>();
        // The parser stores non-negative whole numbers as unsigned, so a seed of -1 or 1.5 fails
        // this test and the default seed stays.
        if (j.contains("seed") && j["seed"].is_number_unsigned()) editor->seed = j["seed"].get<std::uint32_t>();
        return editor;
    }
    if (type != "OfflineConfig") D::Error("Cloud Core Config: no platform", type, "; the offline one is used");
    return std::make_shared<OfflineConfig>();
}

std::shared_ptr<CloudConfig> CloudConfig::FromJson(const nlohmann::ordered_json& j) {
    auto config = std::make_shared<CloudConfig>();
    if (!j.is_object()) {
        D::Error("Cloud Core Config is not a JSON object; the defaults are used");
    } else {
        if (j.contains("SaveFileExtension") && j["SaveFileExtension"].is_string())
            config->SaveFileExtension = j["SaveFileExtension"].get<std::string>();
        config->defaultSaveSlotsSize = Ranged(j, "defaultSaveSlotsSize", config->defaultSaveSlotsSize, kMinSlots, kMaxSlots);
        config->numberOfIdsPerSlot = Ranged(j, "numberOfIdsPerSlot", config->numberOfIdsPerSlot, kMinIdsPerSlot, kMaxIdsPerSlot);
        config->maxUploadLimit = Ranged(j, "maxUploadLimit", config->maxUploadLimit, kMinUploadLimit, kMaxUploadLimit);
        if (j.contains("_showLogs") && j["_showLogs"].is_boolean()) config->_showLogs = j["_showLogs"].get<bool>();
        if (j.contains("metaDataVersion") && j["metaDataVersion"].is_string())
            config->metaDataVersion = j["metaDataVersion"].get<std::string>();
    }
    // A null value stands in for a missing section. It is no object, so the type below falls back
    // to "OfflineConfig" without an error being logged.
    const nlohmann::ordered_json platform = j.is_object() && j.contains("platformConfig") ? j["platformConfig"] : nlohmann::ordered_json();
    const std::string type = platform.is_object() && platform.contains("type") && platform["type"].is_string()
                                 ? platform["type"].get<std::string>()
                                 : "OfflineConfig";
    // With an override set, the asset's own platform section is ignored and the override's result
    // is taken as it comes.
    config->platformConfig = statics().platformOverride ? statics().platformOverride() : MakePlatformConfig(type, platform);
    // Done here as well as in SetCloudLog, so the switch follows the asset as soon as it is read.
    CloudLog::showLogs = config->_showLogs;
    return config;
}

std::shared_ptr<CloudConfig> CloudConfig::LoadCloudConfig() {
    if (!eng::Resources::Locate(kAssetName)) return nullptr;
    auto asset = eng::Resources::Load<eng::JsonAsset>(kAssetName);
    if (!asset) return nullptr;
    return FromJson(asset->json);
}

void CloudConfig::SetPlatformOverride(std::function<std::shared_ptr<BaseCloudConfig>()> make) {
    statics().platformOverride = std::move(make);
}

std::string CloudConfig::CurrentMetaDataVersion() {
    // The lock fails once the configuration is gone or when none was set, and the default version
    // is used.
    if (auto config = statics().current.lock()) return config->metaDataVersion;
    return META_DEFAULT_VERSION;
}
void CloudConfig::SetCurrent(std::weak_ptr<CloudConfig> config) { statics().current = std::move(config); }

} // namespace CorvaneCommon::Cloud
