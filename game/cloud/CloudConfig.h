#pragma once
// The package's configuration ("Cloud Core Config") and the back end's
// (BaseCloudConfig): which back end and account system the service makes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/cloud/Ecs.h"

namespace CorvaneCommon::Cloud {

class CloudService;
class BaseCloudSystem;
class AccountSystem;

class BaseCloudConfig : public IComponentData {
public:
    void Reset() override {}
    virtual std::shared_ptr<BaseCloudSystem> CreateCloudServiceProvider(CloudService& service) = 0;
    virtual std::shared_ptr<AccountSystem> CreateAccountSystem(CloudService& service) = 0;
    virtual std::vector<std::string> GetAdditionalScriptingSymbols() const { return {}; }
    virtual std::string InspectorTitle() const { return "Title Label"; }
    virtual void CreateAdditionResources(const std::string& /*installPath*/) {}
};

class CloudConfig : public IComponentData {
public:
    static constexpr const char* META_DEFAULT_VERSION = "1.0";
    static constexpr const char* kAssetName = "Cloud Core Config";

    std::shared_ptr<BaseCloudConfig> platformConfig;
    std::string SaveFileExtension = "sav";
    int defaultSaveSlotsSize = 6;  // 1 to 10
    int numberOfIdsPerSlot = 1;    // 1 to 3
    bool _showLogs = true;
    std::string metaDataVersion = "1.0";
    bool useSafeCommit = false;
    bool checkDeviceUniqueId = false;
    int maxUploadLimit = 1;        // 1 to 6

    static constexpr int kMinSlots = 1, kMaxSlots = 10;
    static constexpr int kMinIdsPerSlot = 1, kMaxIdsPerSlot = 3;
    static constexpr int kMinUploadLimit = 1, kMaxUploadLimit = 6;

    std::shared_ptr<BaseCloudSystem> CreateCloudServiceProvider(CloudService& service);
    std::shared_ptr<AccountSystem> CreateAccountSystem(CloudService& service);
    void SetCloudLog(bool show);
    void Reset() override {}

    // The asset's values; a value out of its range is logged and clamped,
    // an unknown platform is logged and the offline one used.
    static std::shared_ptr<CloudConfig> FromJson(const nlohmann::ordered_json& j);
    // The "Cloud Core Config" settings asset; null when there is none.
    static std::shared_ptr<CloudConfig> LoadCloudConfig();

    // The platform configuration every loaded asset takes instead of its own
    // (the desktop player's choice of back end); null for none.
    static void SetPlatformOverride(std::function<std::shared_ptr<BaseCloudConfig>()> make);
    static std::shared_ptr<BaseCloudConfig> MakePlatformConfig(const std::string& type, const nlohmann::ordered_json& j);

    // The version new save files get: the running service's, else "1.0".
    static std::string CurrentMetaDataVersion();
    static void SetCurrent(std::weak_ptr<CloudConfig> config);
};

} // namespace CorvaneCommon::Cloud
