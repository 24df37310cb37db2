// The cloud tab's view of the cloud save service: a saved file shows as a
// local copy, and deleting it from the tab removes it from the service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/cloud/ISaveSlotSystem.h"
#include "game/cloud/OfflineBackend.h"
#include "game/devtools/CloudServiceFiles.h"
#include "tests/support/DataFolder.h"
#include "tests/support/MakeCloudService.h"

namespace {

using namespace CorvaneCommon::Cloud;

// Whether the service lists the file with a local copy.
bool SavedLocally(CloudServiceFiles& files, const std::string& id) {
    for (const auto& f : files.Files())
        if (f.id == id) return f.inLocal;
    ADD_FAILURE() << id << " is not listed";
    return false;
}

TEST(CloudServiceFilesTest, DeletingAChosenCopyRemovesTheSavedFile) {
    DataFolder data;
    auto config = std::make_shared<CloudConfig>();
    config->platformConfig = std::make_shared<OfflineConfig>();
    CloudService* service = MakeCloudService(config);
    ISaveSlotSystem& slots = *service->GetSaveSlots();
    const std::string text = "progress";
    const std::string id = slots.SaveSlots()[0]->FirstId();
    ASSERT_TRUE(slots.Save(*slots.SaveSlots()[0], Bytes(text.begin(), text.end()), 0, nullptr, true));

    CloudServiceFiles files;
    EXPECT_TRUE(SavedLocally(files, id));
    files.Delete(id, false, false); // nothing chosen: kept
    EXPECT_TRUE(SavedLocally(files, id));
    files.Delete(id, false, true);
    EXPECT_FALSE(SavedLocally(files, id));
}

} // namespace
