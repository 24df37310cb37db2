/*
 * Builds the offline cloud and account systems for a service.
 */
#include "game/cloud/OfflineBackend.h"

#include "game/cloud/CloudService.h"
#include "game/cloud/SyncCloudState.h"

namespace CorvaneCommon::Cloud {

std::shared_ptr<BaseCloudSystem> OfflineConfig::CreateCloudServiceProvider(CloudService& service) {
    return std::make_shared<OfflineCloudSystem>(service);
}
std::shared_ptr<AccountSystem> OfflineConfig::CreateAccountSystem(CloudService& service) {
    return std::make_shared<OfflineAccountSystem>(service);
}

void OfflineCloudSystem::Initialise() {
    // A service without a SyncCloudState component is left as it is, so that component has to
    // exist before Initialise runs.
    if (auto* state = _cloudService.GetComponentData<SyncCloudState>()) state->SetForceOffline(true);
}

} // namespace CorvaneCommon::Cloud
