#pragma once
// The subscription edition for a test: the scripted service signed in as the
// given profile, and a cloud service on the Velmora back end over a blob store.
#include <memory>

#include "engine/platform/ScriptedBlobStore.h"
#include "engine/platform/ScriptedSubscriptionService.h"
#include "game/velmora/VelmoraConfig.h"
#include "tests/support/MakeCloudService.h"

inline std::shared_ptr<eng::ScriptedSubscriptionService> UseScriptedService(eng::SubscriptionProfile profile) {
    auto sdk = std::make_shared<eng::ScriptedSubscriptionService>();
    sdk->profile = std::move(profile);
    eng::SubscriptionService::Set(sdk);
    return sdk;
}

inline CorvaneCommon::Cloud::CloudService* MakeVelmoraCloud(std::shared_ptr<eng::IBlobStore> store,
                                                            bool useLegacyId = false) {
    auto config = std::make_shared<CorvaneCommon::Cloud::CloudConfig>();
    auto velmora = std::make_shared<CorvaneCommon::Cloud::VelmoraGames::VelmoraConfig>();
    velmora->useObsoleteGamerProfileId = useLegacyId;
    velmora->blobStore = std::move(store);
    config->platformConfig = velmora;
    return MakeCloudService(config);
}
