#pragma once
// The cloud save service: a persistent component (it outlives scene loads)
// holding the cloud package's data components and systems, built in a fixed
// order from one configuration ("Cloud Core Config"): folders, preferences,
// the back end, the local stores, the sync engine with its queues, the save
// slots and the account system. Every frame it runs the systems' execute
// steps: the sync engine starts queued requests, then the back end answers.
#include <filesystem>
#include <memory>
#include <string>

#include "game/cloud/AccountSystem.h"
#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudRecords.h"
#include "game/cloud/Ecs.h"
#include "game/cloud/ResultCode.h"
#include "game/core/Service.h"

namespace eng { template <class T> class TypeBuilder; }

namespace CorvaneCommon::Cloud {

class ISaveSlotSystem;
class ISyncCloud;
class IBaseCloud;
class SaveSlotsSystem;

class CloudService : public Service<CloudService> {
public:
    static void Reflect(eng::TypeBuilder<CloudService>& t);

    bool Initialised() const { return _initialised; }
    // Builds the package once; without a configuration (here or as the
    // asset) the service stays uninitialised and does nothing.
    void InitWithCloudConfig(std::shared_ptr<CloudConfig> config);
    void Authenticate(AuthenticationResponseDelegate callback);
    bool IsAuthenticated() const;
    std::string AccountId() const;
    // Previous account id, current account id.
    AccountChanged& OnAccountChanged();

    ISaveSlotSystem* GetSaveSlots() const;
    ISyncCloud* GetSyncCloud() const;
    IBaseCloud* GetBaseCloud() const;
    IAccount* GetAccountSystem() const;
    CloudConfig* GetCloudConfig() const { return _config.get(); }
    std::filesystem::path GetPersistentDataPath() const;
    std::filesystem::path GetPreferencesPath() const;

    void LoadPreferences();
    void SavePreferences();
    // A profile switch: every component and system resets, then initialises
    // again for the account that is now current.
    void ResetAndReinitialise();
    void ClearPersistentData();
    void BlockCloudRequests(bool block);
    void SetLogging(bool showLogs);
    void InitialiseSystems() { _systems.Initialise(); }

    template <class T> void AddComponentData(std::shared_ptr<T> c) { _components.Add<T>(std::move(c)); }
    template <class T> T* GetComponentData() const { return _components.GetComponentData<T>(); }
    template <class T> bool HasComponentData() const { return _components.HasComponent<T>(); }
    template <class T> void RemoveComponentData() { _components.Remove<T>(); }
    template <class T> void AddSystem(std::shared_ptr<T> s) { _systems.Add<T>(std::move(s)); }
    template <class T> T* GetSystem() const { return _systems.GetSystem<T>(); }

    // The configuration a service made by code starts from (null: the asset).
    void SetConfig(std::shared_ptr<CloudConfig> config) { _config = std::move(config); }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    Systems _systems;
    Components _components;
    bool _initialised = false;
    std::shared_ptr<CloudConfig> _config;
    std::shared_ptr<SaveSlotsSystem> _saveSlotsSystem;
    std::shared_ptr<AccountSystem> _accountSystem;
    bool _calledAuthenticated = false;
    bool _duplicate = false;
    AccountChanged _noAccountChanges;
};

// Shows its image while the cloud cannot be reached: hidden on the offline
// platform, hidden while signed in with any network, shown otherwise.
class CloudConnectionCheckerIcon : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CloudConnectionCheckerIcon>& t);
    eng::Ref<eng::GameObject> _image;
    void Update() override;
};

} // namespace CorvaneCommon::Cloud
