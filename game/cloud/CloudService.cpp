#include "game/cloud/CloudService.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace CorvaneCommon::Cloud {

void CloudService::Reflect(eng::TypeBuilder<CloudService>& t) { t.Base<eng::Behaviour>(); }

void CloudService::Awake() {
    // A sign-in scene opened a second time brings a second service; the one
    // that persists already holds the slots, so the newcomer leaves.
    if (IsValid() && _instance.get() != this) {
        _duplicate = true;
        eng::Destroy(gameObject());
        return;
    }
    Service<CloudService>::Awake();
    eng::DontDestroyOnLoad(gameObject());
    std::string account = eng::SettingsStore::GetString("VelmoraGamerID");
    if (account.empty()) account = kOfflineAccount;
    _saveSlots = std::make_unique<LocalSaveSlotSystem>(account);
}

void CloudService::OnDestroy() {
    if (_duplicate) return;
    Service<CloudService>::OnDestroy();
}

void CloudService::Authenticate(std::function<void(ResultCode)> callback) {
    if (callback) callback(ResultCode::FailureNoNetwork);
}

void CloudService::SyncSaveSlots(SyncResponse callback) {
    if (_saveSlots) _saveSlots->Synchronise(std::move(callback));
    else if (callback) callback(ResultCode::Failure, {});
}

void CloudService::LoadSaveSlots() {
    if (_saveSlots) _saveSlots->LoadSaveSlots();
}

ENG_REGISTER_TYPE_AS(CloudService, "CloudService");

} // namespace CorvaneCommon::Cloud
