/*
 * Make stores the service it gets in a plain pointer that the accessors dereference, so it must
 * run before any of them, and a second call points them all at the new service. Frames then
 * advances the one shared world in steps of a sixtieth of a second. Settle repeats single frames
 * until neither the sync system nor the simulated back end has work left, and its result tells
 * whether that happened within the limit.
 */
#pragma once
// A cloud service of a test's own: built in a fresh data folder with the
// configuration the test gives (the simulated cloud unless told), driven by
// whole frames.
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/EditorBackend.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/cloud/SyncCloudSystem.h"
#include "game/cloud/SyncFileOperationSystem.h"
#include "tests/support/DataFolder.h"
#include "tests/support/MakeCloudService.h"

namespace cloudtest {

using namespace CorvaneCommon::Cloud;

inline std::vector<std::uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }
inline std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

inline std::shared_ptr<CloudConfig> SimulatedConfig(float fail = 0, float conflict = 0) {
    auto config = std::make_shared<CloudConfig>();
    auto editor = std::make_shared<EditorConfig>();
    editor->failProbability = fail;
    editor->conflictProbability = conflict;
    config->platformConfig = editor;
    return config;
}

class CloudRig {
public:
    CloudService* Make(std::shared_ptr<CloudConfig> config = SimulatedConfig()) {
        return service = MakeCloudService(std::move(config));
    }
    void Frames(int n) { eng::World::Get().RunFrames(n, 1.0f / 60); }
    // Frames until nothing waits for the cloud (at most `limit`).
    bool Settle(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // The test comes before the frame, so a rig that is already idle runs none. With a
            // back end other than the simulated one editor() is null, so this never holds and the
            // loop runs to its limit.
            if (!sync().IsBusy() && editor() && editor()->PendingOperations() == 0) return true;
            Frames(1);
        }
        return false;
    }
    SyncCloudSystem& sync() { return *service->GetSystem<SyncCloudSystem>(); }
    SyncFileOperationSystem& files() { return *service->GetSystem<SyncFileOperationSystem>(); }
    ISaveSlotSystem& slots() { return *service->GetSaveSlots(); }
    EditorBaseCloudSystem* editor() { return dynamic_cast<EditorBaseCloudSystem*>(service->GetSystem<BaseCloudSystem>()); }
    std::filesystem::path account() { return service->GetPersistentDataPath(); }
    std::filesystem::path CloudCopy(const std::string& id) { return account() / (id + "_cloudCopy"); }

    CloudService* service = nullptr;
};

} // namespace cloudtest
