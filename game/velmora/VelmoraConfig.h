#pragma once
// The subscription edition's platform configuration: its back end keeps every
// save file as a player blob in the service's blob store, and its account
// system takes the account id from the service's current profile.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/BlobStore.h"
#include "game/cloud/CloudConfig.h"

namespace CorvaneCommon::Cloud::VelmoraGames {

struct VelmoraEditorProfile {
    std::string playerID;
    std::string handle;
    std::string locale;
};

class VelmoraConfig : public BaseCloudConfig {
public:
    VelmoraConfig();

    // Kept from the asset; nothing in this build reads them.
    std::vector<VelmoraEditorProfile> editorVelmoraProfiles;
    // Take the profile's legacy gamer profile id as the account id (when it has one).
    bool useObsoleteGamerProfileId = false;
    // The blob store the back end talks to; when none is given, a store in the
    // data folder's "VelmoraBlobs" (this device alone).
    std::shared_ptr<eng::IBlobStore> blobStore;

    std::shared_ptr<BaseCloudSystem> CreateCloudServiceProvider(CloudService& service) override;
    std::shared_ptr<AccountSystem> CreateAccountSystem(CloudService& service) override;
    std::string InspectorTitle() const override { return "Velmora Cloud Save"; }
};

} // namespace CorvaneCommon::Cloud::VelmoraGames
