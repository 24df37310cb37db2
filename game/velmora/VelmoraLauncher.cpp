#include "game/velmora/VelmoraLauncher.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/startup/GameStartLogic.h"

using CorvaneCommon::Cloud::CloudService;
using CorvaneCommon::Cloud::ResultCode;

void VelmoraLauncher::Reflect(eng::TypeBuilder<VelmoraLauncher>& t) { t.Base<eng::Behaviour>(); }

void VelmoraLauncher::Start() { StartRoutine(Launch()); }

void VelmoraLauncher::OnFirstSync() {
    if (CloudService::IsValid())
        if (auto* slots = CloudService::Instance()->GetSaveSlots()) slots->LoadSlotsFromLocalStorage();
    LevelManager::Instance();
    UserDataController::Instance().Initialise();
    _authenticated = true;
}

eng::Routine VelmoraLauncher::Launch() {
    if (!CloudService::IsValid()) {
        D::Error("VelmoraLogin has no CloudService; one is made for the run", this);
        eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
    }
    eng::Ref<CloudService> cloud(CloudService::Instance());
    eng::Ref<VelmoraLauncher> self(this);
    cloud->Authenticate([cloud, self](ResultCode, const CorvaneCommon::Cloud::AuthenticationResponseData&) {
        if (!self || !cloud) return;
        auto* slots = cloud->GetSaveSlots();
        if (!slots) return self->OnFirstSync();
        slots->SyncSlots([self](ResultCode, const std::vector<std::string>&) {
            if (self) self->OnFirstSync();
        });
    });
    while (!_authenticated || _serviceInterfaceVisible) co_yield eng::NextFrame{};
    eng::SettingsStore::Save();
    StartRoutine(GameStartLogic::StartLoadAfterAFrame());
}

ENG_REGISTER_TYPE(VelmoraLauncher);
