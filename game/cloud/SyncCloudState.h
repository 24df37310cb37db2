#pragma once
#include "game/cloud/Ecs.h"

namespace CorvaneCommon::Cloud {

// Gates all cloud traffic: blocked by the game, or forced offline by the back end.
class SyncCloudState : public IComponentData {
public:
    void SetBlockedCloudRequests(bool blocked) { _blockedCloudRequests = blocked; }
    void SetForceOffline(bool offline) { _forceOffline = offline; }
    bool GetBlockedCloudRequests() const { return _forceOffline || _blockedCloudRequests; }
    // A reset unblocks; the back end's forced-offline flag stays.
    void Reset() override { _blockedCloudRequests = false; }

private:
    bool _blockedCloudRequests = false;
    bool _forceOffline = false;
};

} // namespace CorvaneCommon::Cloud
