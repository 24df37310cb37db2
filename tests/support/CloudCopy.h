#pragma once
// A copy of a save file as the cloud sent it, waiting in the service's cache
// as a conflict with the local file: what a download that conflicted leaves.
#include <cstdint>
#include <string>
#include <vector>

#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/SyncFile.h"
#include "engine/store/Files.h"
#include "game/cloud/SyncFileOperationSystem.h"

inline bool ArrivesAsCloudCopy(CorvaneCommon::Cloud::CloudService& service, const std::string& id,
                               const std::string& payload, const std::string& timeStamp = "99") {
    using namespace CorvaneCommon::Cloud;
    const std::filesystem::path download = service.GetPersistentDataPath().parent_path() / (id + ".download");
    const std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
    CloudMetadata meta;
    meta.SetString(CloudConstant::TIME_STAMP_KEY, timeStamp);
    auto encoded = SyncFileWriter::Encode(meta, bytes);
    if (!encoded || !eng::Files::WriteBytes(download, *encoded)) return false;
    service.GetSystem<SyncFileOperationSystem>()->CopyAndAddFileToCache(id, download.string(), false);
    eng::Files::Delete(download);
    return true;
}
