#pragma once
// A cloud service made by code with the given configuration (its awake runs
// once the configuration is in place).
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/OfflineBackend.h"

inline CorvaneCommon::Cloud::CloudService* MakeCloudService(std::shared_ptr<CorvaneCommon::Cloud::CloudConfig> config) {
    eng::World::Get().BeginBatch();
    auto* service = eng::GameObject::Create("CloudService")->AddComponent<CorvaneCommon::Cloud::CloudService>();
    service->SetConfig(std::move(config));
    eng::World::Get().EndBatch();
    return service;
}

// A configuration on the offline platform: saves stay on the device.
inline std::shared_ptr<CorvaneCommon::Cloud::CloudConfig> OfflineCloudConfig() {
    auto config = std::make_shared<CorvaneCommon::Cloud::CloudConfig>();
    config->platformConfig = std::make_shared<CorvaneCommon::Cloud::OfflineConfig>();
    return config;
}
