#pragma once
// What the developer panel's cloud tab shows and asks of the cloud saves:
// one state per file id, and deleting a file's cloud or local copy.
#include <string>
#include <vector>

class IDevPanelCloudFiles {
public:
    struct FileState {
        std::string id;
        bool inCloud = false;
        bool inLocal = false;
        bool invalid = false;
        bool conflict = false;
    };
    virtual ~IDevPanelCloudFiles() = default;
    virtual std::vector<FileState> Files() = 0;
    virtual void Delete(const std::string& id, bool inCloud, bool locally) = 0;
};
