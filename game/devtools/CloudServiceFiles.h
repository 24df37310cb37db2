#pragma once
// The cloud tab's view of the cloud save service as it is: the files of
// every save slot, each present locally when its payload reads, and in
// conflict when a downloaded cloud copy awaits resolution (which is also
// the only cloud copy the service keeps on the device).
#include "game/devtools/IDevPanelCloudFiles.h"

class CloudServiceFiles : public IDevPanelCloudFiles {
public:
    std::vector<FileState> Files() override;
    // The service deletes a file's copies together, so either choice deletes both.
    void Delete(const std::string& id, bool inCloud, bool locally) override;
};
