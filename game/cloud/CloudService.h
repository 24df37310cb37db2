#pragma once
// The cloud save service: a persistent service component (it outlives scene
// loads) that holds the save-slot system of the current account.
//
// The account is the stored "VelmoraGamerID", or "Offline" before the first sign-in.
// Stand-in: the slots live in local files only; signing in and syncing complete at once, offline.
#include <functional>
#include <memory>

#include "game/cloud/LocalSaveSlotSystem.h"
#include "game/cloud/ResultCode.h"
#include "game/core/Service.h"

namespace eng { template <class T> class TypeBuilder; }

namespace CorvaneCommon::Cloud {

class CloudService : public Service<CloudService> {
public:
    static void Reflect(eng::TypeBuilder<CloudService>& t);

    static constexpr const char* kOfflineAccount = "Offline";

    // The save-slot system (created when the service awakes).
    ISaveSlotSystem* GetSaveSlots() { return _saveSlots.get(); }
    LocalSaveSlotSystem* localSaveSlots() { return _saveSlots.get(); }

    // Signs the player in; reports FailureNoNetwork at once while no cloud exists.
    void Authenticate(std::function<void(ResultCode)> callback);
    // One sync batch of every slot (the callback first, then the conflict events).
    void SyncSaveSlots(SyncResponse callback);
    // Reads the slots from local storage.
    void LoadSaveSlots();

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<LocalSaveSlotSystem> _saveSlots;
    bool _duplicate = false;
};

} // namespace CorvaneCommon::Cloud
