/*
 * Supplies the cloud layer with this edition's storage and account systems and prepares three
 * editor profiles.
 */
#include "game/velmora/VelmoraConfig.h"

#include "engine/platform/LocalBlobStore.h"
#include "engine/store/Folders.h"
#include "game/velmora/VelmoraAccountSystem.h"
#include "game/velmora/VelmoraSystem.h"

namespace CorvaneCommon::Cloud::VelmoraGames {

VelmoraConfig::VelmoraConfig() {
    const char* locales[] = {"en-US", "fr", "zh-Hant"};
    for (int i = 0; i < 3; ++i) {
        // Ids count from 1: i = 0 gives "velmoraPlayerID_1" with the locale "en-US".
        const std::string id = "velmoraPlayerID_" + std::to_string(i + 1);
        editorVelmoraProfiles.push_back({id, id + "_Handle", locales[i]});
    }
}

std::shared_ptr<BaseCloudSystem> VelmoraConfig::CreateCloudServiceProvider(CloudService& service) {
    // A store set beforehand is kept; one created here stays in the member, so later calls share
    // it.
    if (!blobStore) blobStore = std::make_shared<eng::LocalBlobStore>(eng::Folders::PersistentDataPath() / "VelmoraBlobs");
    return std::make_shared<VelmoraSystem>(service, blobStore);
}

std::shared_ptr<AccountSystem> VelmoraConfig::CreateAccountSystem(CloudService& service) {
    return std::make_shared<VelmoraAccountSystem>(service);
}

} // namespace CorvaneCommon::Cloud::VelmoraGames
