#include "game/cloud/CloudService.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudFileSystem.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudLog.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/OfflineBackend.h"
#include "game/cloud/PathData.h"
#include "game/cloud/SaveSlotsSystem.h"
#include "game/cloud/SyncCloudState.h"
#include "game/cloud/SyncCloudSystem.h"
#include "game/cloud/SyncFileOperationSystem.h"
#include "game/cloud/SyncQueues.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

void CloudService::Reflect(eng::TypeBuilder<CloudService>& t) { t.Base<eng::Behaviour>(); }

void CloudService::Awake() {
    // A sign-in scene opened a second time brings a second service; the one
    // that persists already holds the saves, so the newcomer leaves.
    if (IsValid() && _instance.get() != this) {
        _duplicate = true;
        eng::Destroy(gameObject());
        return;
    }
    Service<CloudService>::Awake();
    eng::DontDestroyOnLoad(gameObject());
    InitWithCloudConfig(_config);
}

void CloudService::OnDestroy() {
    if (_duplicate) return;
    CloudConfig::SetCurrent({});
    Service<CloudService>::OnDestroy();
}

void CloudService::InitWithCloudConfig(std::shared_ptr<CloudConfig> config) {
    if (_initialised) return;
    _config = config ? std::move(config) : CloudConfig::LoadCloudConfig();
    if (!_config) {
        D::Error("Cloud saves: there is no", CloudConfig::kAssetName, "; the cloud service does nothing");
        return;
    }
    if (!_config->platformConfig) {
        D::Error("Cloud saves: the configuration names no platform; the offline one is used");
        _config->platformConfig = std::make_shared<OfflineConfig>();
    }
    CloudConfig::SetCurrent(_config);
    _systems = Systems();
    _components = Components();
    _components.Add<BaseCloudConfig>(_config->platformConfig);
    _components.Add<CloudConfig>(_config);
    _components.Add(std::make_shared<PathData>());
    _components.Add(std::make_shared<Requests>());
    _components.Add(std::make_shared<LocalStorageData>());
    _components.Add(std::make_shared<LocalCacheData>());
    _components.Add(std::make_shared<SyncCloudState>());
    _components.Add(std::make_shared<SaveSlotsData>());
    _components.Add(std::make_shared<CloudPreferences>());

    // The order matters: each constructor finds the systems added before it.
    _systems.Add(std::make_shared<CloudFileSystem>(*this));
    _systems.Add(std::make_shared<SyncFileOperationSystem>(*this));
    _systems.Add(std::make_shared<SyncCloudSystem>(*this));
    _systems.Add(std::make_shared<SyncUploadSystem>(*this));
    _systems.Add(std::make_shared<SyncDownloadSystem>(*this));
    _systems.Add(std::make_shared<SyncDeleteSystem>(*this));
    _systems.Add(std::make_shared<SyncResolveSystem>(*this));
    _saveSlotsSystem = std::make_shared<SaveSlotsSystem>(*this);
    _systems.Add(_saveSlotsSystem);
    _systems.Add<BaseCloudSystem>(_config->platformConfig->CreateCloudServiceProvider(*this));
    _accountSystem = _config->platformConfig->CreateAccountSystem(*this);
    _systems.Add<AccountSystem>(_accountSystem);
    _systems.Initialise();
    LoadPreferences();
    _saveSlotsSystem->PopulateSaveSlotsArray();
    _initialised = true;
}

void CloudService::Update() {
    if (_initialised) _systems.Execute();
}

void CloudService::OnApplicationPause(bool paused) {
    if (paused) {
        if (_initialised) SavePreferences();
    } else if (_initialised && _calledAuthenticated && _accountSystem) {
        _accountSystem->RecheckAccountId();
    }
}

void CloudService::Authenticate(AuthenticationResponseDelegate callback) {
    if (!_initialised) InitWithCloudConfig(_config);
    _calledAuthenticated = true;
    if (!_accountSystem) {
        if (callback) callback(ResultCode::Failure, AuthenticationResponseData());
        return;
    }
    _accountSystem->Authenticate(std::move(callback));
}

bool CloudService::IsAuthenticated() const { return _accountSystem && _accountSystem->IsAuthenticated(); }
std::string CloudService::AccountId() const { return _accountSystem ? _accountSystem->AccountId() : std::string(); }
AccountChanged& CloudService::OnAccountChanged() {
    return _accountSystem ? _accountSystem->OnAccountChanged() : _noAccountChanges;
}

ISaveSlotSystem* CloudService::GetSaveSlots() const { return _saveSlotsSystem.get(); }
ISyncCloud* CloudService::GetSyncCloud() const { return GetSystem<SyncCloudSystem>(); }
IBaseCloud* CloudService::GetBaseCloud() const { return GetSystem<BaseCloudSystem>(); }
IAccount* CloudService::GetAccountSystem() const { return _accountSystem.get(); }

std::filesystem::path CloudService::GetPersistentDataPath() const {
    const PathData* paths = GetComponentData<PathData>();
    return paths ? std::filesystem::path(paths->_persistentDataPath) : std::filesystem::path();
}

std::filesystem::path CloudService::GetPreferencesPath() const {
    const PathData* paths = GetComponentData<PathData>();
    if (!paths || paths->_preferencesDataPath.empty()) return {};
    return std::filesystem::path(paths->_preferencesDataPath) / CloudConstant::PREFERENCE_FILE_NAME;
}

void CloudService::LoadPreferences() {
    CloudPreferences* prefs = GetComponentData<CloudPreferences>();
    if (!prefs) return;
    const std::filesystem::path path = GetPreferencesPath();
    if (path.empty() || !CloudFileUtils::FileExist(path)) {
        SavePreferences();
        return;
    }
    std::string text;
    if (!CloudFileUtils::FileReadText(path, text) || text.empty()) return;
    std::string why;
    if (!prefs->LoadFromJson(text, &why)) {
        // Kept beside it, so a later save does not lose what it held.
        eng::Files::KeepDamaged(path, text);
        D::Error("Cloud saves:", path.filename().string(), "is damaged (", why, "); the preferences start empty");
    }
}

void CloudService::SavePreferences() {
    if (const CloudPreferences* prefs = GetComponentData<CloudPreferences>()) {
        const std::filesystem::path path = GetPreferencesPath();
        if (!path.empty()) CloudFileUtils::FileWriteText(path, prefs->ToJson());
    }
    eng::SettingsStore::Save();
}

void CloudService::ResetAndReinitialise() {
    if (!_initialised) return;
    _initialised = false;
    _components.Reset();
    _systems.Reset();
    _systems.Initialise();
    LoadPreferences();
    _initialised = true;
}

void CloudService::ClearPersistentData() {
    if (auto* files = GetSystem<CloudFileSystem>()) files->ClearPersistentData();
    if (auto* ops = GetSystem<SyncFileOperationSystem>()) ops->RefreshAll();
}

void CloudService::BlockCloudRequests(bool block) {
    if (auto* state = GetComponentData<SyncCloudState>()) state->SetBlockedCloudRequests(block);
}

void CloudService::SetLogging(bool showLogs) {
    if (_config) _config->SetCloudLog(showLogs);
}

void CloudConnectionCheckerIcon::Reflect(eng::TypeBuilder<CloudConnectionCheckerIcon>& t) {
    t.Base<eng::Behaviour>().Field("_image", &CloudConnectionCheckerIcon::_image);
}

void CloudConnectionCheckerIcon::Update() {
    if (!_image) return;
    bool show = false;
    if (CloudService::IsValid()) {
        CloudService* service = CloudService::Instance();
        const bool offlinePlatform = dynamic_cast<OfflineAccountSystem*>(service->GetAccountSystem()) != nullptr;
        const bool reachable = eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
        show = !offlinePlatform && !(service->IsAuthenticated() && reachable);
    }
    _image->SetActive(show);
}

ENG_REGISTER_TYPE_AS(CloudService, "CloudService");
ENG_REGISTER_TYPE_AS(CloudConnectionCheckerIcon, "CloudConnectionCheckerIcon");

} // namespace CorvaneCommon::Cloud
