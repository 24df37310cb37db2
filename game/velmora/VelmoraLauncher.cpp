/*
 * Runs the start-up as one routine that waits on two flags, one set by the first sync and one
 * following the service's UI. The sign-in answer and the time-out race to call OnFirstSync; the
 * first one sets _userAuthenticated and the later one has no effect. A static count of launchers
 * still waiting lets other code see that a launch is under way. Asking again is left to a separate
 * routine that runs on the cloud service.
 */
#include "game/velmora/VelmoraLauncher.h"

#include <memory>

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/startup/GameStartLogic.h"
#include "game/velmora/CanvasGroupFader.h"
#include "game/velmora/QLVelmoraProfileChangeListener.h"
#include "game/velmora/VelmoraAccountSystem.h"
#include "game/velmora/VelmoraProfileHandler.h"

using CorvaneCommon::Cloud::CloudService;
using CorvaneCommon::Cloud::ResultCode;
using CorvaneCommon::VelmoraGames::VelmoraProfileHandler;

namespace {
int s_launching = 0;
const eng::ResetRegistration s_reset(100, [] { s_launching = 0; });

// After the game started on local saves: asks again until signed in, then
// syncs the slots and takes the synced progress in.
eng::Routine KeepSigningIn(eng::Ref<CloudService> cloud, float retrySeconds) {
    // Shared with the callback, which may answer after this routine has ended.
    auto asking = std::make_shared<bool>(false);
    while (cloud && !cloud->IsAuthenticated()) {
        // One request is open at a time. With a 5 second retry and a refusal after 12 seconds, the
        // passes at 5 and 10 only wait, and the next request goes out at 15.
        if (!*asking) {
            *asking = true;
            cloud->Authenticate([asking](ResultCode, const CorvaneCommon::Cloud::AuthenticationResponseData&) { *asking = false; });
        }
        co_yield eng::RealSeconds{retrySeconds};
    }
    // The loop also ends when the cloud service has been destroyed during a wait.
    if (!cloud) co_return;
    if (auto* slots = cloud->GetSaveSlots())
        slots->SyncSlots([](ResultCode, const std::vector<std::string>&) {
            SharedPlayerPrefs::Sync();
            UserDataController::Instance().Load();
        });
}

// Only the subscription service's sign-in is worth asking again.
void RetryInBackground(float retrySeconds) {
    if (!CloudService::IsValid()) return;
    CloudService* cloud = CloudService::Instance();
    // The cast also gives null when there is no account system, so that case is not retried
    // either.
    if (!dynamic_cast<CorvaneCommon::Cloud::VelmoraGames::VelmoraAccountSystem*>(cloud->GetAccountSystem())) return;
    // Started on the cloud service and not on the launcher, so asking does not depend on the
    // launcher's life.
    cloud->StartRoutine(KeepSigningIn(cloud, retrySeconds));
}
} // namespace

void VelmoraLauncher::Reflect(eng::TypeBuilder<VelmoraLauncher>& t) {
    t.Base<eng::Behaviour>()
        .Field("_velmoraSdk", &VelmoraLauncher::_velmoraSdk)
        .Field("_canvasGroupFader", &VelmoraLauncher::_canvasGroupFader)
        .Field("_signInTimeoutSeconds", &VelmoraLauncher::_signInTimeoutSeconds)
        .Field("_retrySeconds", &VelmoraLauncher::_retrySeconds);
}

bool VelmoraLauncher::LaunchInProgress() { return s_launching > 0; }

void VelmoraLauncher::Start() {
    ++s_launching;
    // Marks that this launcher holds one unit of s_launching. OnFirstSync and OnDestroy both give
    // it back, and the flag makes sure only the first of them does.
    _counted = true;
    StartRoutine(VelmoraSplashScreen());
}

void VelmoraLauncher::OnDestroy() {
    if (_counted) --s_launching;
    _counted = false;
    if (VelmoraProfileHandler::IsValid()) VelmoraProfileHandler::Instance()->OnVelmoraUIVisibleState.Remove(this);
}

void VelmoraLauncher::OnFirstSync() {
    if (_userAuthenticated) return;
    if (CloudService::IsValid())
        if (auto* slots = CloudService::Instance()->GetSaveSlots()) slots->LoadSlotsFromLocalStorage();
    LevelManager::Instance();
    UserDataController::Instance().Initialise();
    _userAuthenticated = true;
    if (_counted) --s_launching;
    _counted = false;
}

void VelmoraLauncher::Authenticate() {
    eng::Ref<CloudService> cloud(CloudService::Instance());
    eng::Ref<VelmoraLauncher> self(this);
    cloud->Authenticate([cloud, self](ResultCode result, const CorvaneCommon::Cloud::AuthenticationResponseData&) {
        // An answer that comes after the time-out is dropped here, since the game has already
        // started on the local saves.
        if (!self || !cloud || self->_userAuthenticated) return;
        // A refused sign-in still starts the game on what the sync finds locally.
        if (result == ResultCode::Failure) self->_retryInBackground = true;
        auto* slots = cloud->GetSaveSlots();
        if (!slots) return self->OnFirstSync();
        slots->SyncSlots([self](ResultCode, const std::vector<std::string>&) {
            if (self) self->OnFirstSync();
        });
    });
}

eng::Routine VelmoraLauncher::VelmoraSplashScreen() {
    if (_velmoraSdk) _velmoraSdk->SetActive(true);
    if (_canvasGroupFader) co_yield _canvasGroupFader->StartFade();

    if (!CloudService::IsValid()) {
        D::Error("VelmoraLogin has no CloudService; one is made for the run", this);
        eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
    }
    // Added before the sign-in is requested, so that UI opened by the sign-in is noticed and holds
    // the loop below.
    if (VelmoraProfileHandler* handler = VelmoraProfileHandler::Instance())
        handler->OnVelmoraUIVisibleState.Add(this, [this](bool visible) { VelmoraUIVisibleState(visible); });
    Authenticate();

    const float waitStart = eng::Time::realtimeSinceStartup();
    // The time-out ends only the wait for the sign-in. With the default 20 seconds and the UI open
    // until second 25, the local saves are loaded at 20 but the loop goes on until 25.
    while (!_userAuthenticated || _velmoraUiVisible) {
        if (!_userAuthenticated && eng::Time::realtimeSinceStartup() - waitStart >= _signInTimeoutSeconds) {
            D::Warn("Velmora sign-in did not answer in", _signInTimeoutSeconds, "s; the game starts on the local saves");
            OnFirstSync();
            _retryInBackground = true;
        }
        co_yield eng::NextFrame{};
    }
    if (_retryInBackground) RetryInBackground(_retrySeconds);
    // The callback captures this launcher, so it is taken off once the wait is over; OnDestroy
    // does the same if the routine never gets here.
    if (VelmoraProfileHandler::IsValid()) VelmoraProfileHandler::Instance()->OnVelmoraUIVisibleState.Remove(this);
    eng::SettingsStore::Save();
    // A change of player that waited for the sign-in reloads the game itself.
    if (!CorvaneCommon::VelmoraGames::QLVelmoraProfileChangeListener::SwitchInProgress())
        StartRoutine(GameStartLogic::StartLoadAfterAFrame());
}

ENG_REGISTER_TYPE(VelmoraLauncher);
