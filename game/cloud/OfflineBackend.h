#pragma once
// The offline platform: a back end that never reaches a cloud (it forces
// the sync engine offline) and an account that is never signed in.
#include "game/cloud/AccountSystem.h"
#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudConfig.h"

namespace CorvaneCommon::Cloud {

class OfflineConfig : public BaseCloudConfig {
public:
    std::shared_ptr<BaseCloudSystem> CreateCloudServiceProvider(CloudService& service) override;
    std::shared_ptr<AccountSystem> CreateAccountSystem(CloudService& service) override;
    std::string InspectorTitle() const override {
        return "Use this if you want Cloud Core functionality but save to offline only.";
    }
};

class OfflineCloudSystem : public BaseCloudSystem, public IInitialiseSystem {
public:
    using BaseCloudSystem::BaseCloudSystem;
    std::string Name() const override { return "OfflineCloudSystem"; }
    void Initialise() override;
    void Reset() override {}

protected:
    // Never called: the engine is forced offline. Nothing answers.
    void PerformFetch(const CloudFileData&, ResponseDelegate) override {}
    void PerformCommit(const CloudFileData&, ResponseDelegate) override {}
    void PerformDelete(const CloudFileData&, ResponseDelegate) override {}
    void PerformResolve(const CloudFileData&, ResponseDelegate) override {}
    void PerformFetchAllIds(const CloudFileData&, ResponseDelegate) override {}
    void PerformOperation(const CloudFileData&, PlatformOperation, ResponseDelegate, bool) override {}
};

class OfflineAccountSystem : public AccountSystem {
public:
    using AccountSystem::AccountSystem;
    void Authenticate(AuthenticationResponseDelegate callback) override {
        InternalAuthenticateFinished(callback, ResultCode::Failure, AuthenticationResponseData());
    }
};

} // namespace CorvaneCommon::Cloud
