// Fuzz target: the save-file reader, through the cloud service that reads
// whatever bytes a slot's file holds. The bytes are both the local file of
// slot 1 and a cloud copy of it waiting as a conflict. A file that decodes
// must give its metadata and payload to the slots, and a merge written
// back must read back the same; one that does not decode is skipped.
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/store/Files.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/cloud/SyncFile.h"
#include "game/cloud/SyncFileOperationSystem.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MakeCloudService.h"

namespace {

using namespace CorvaneCommon::Cloud;

void Put(const std::filesystem::path& path, std::string_view bytes) {
    eng::Files::CreateDirectories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const std::string_view bytes = fuzz::Text(data, size);
    const std::string id = "SaveSlot1_1";
    const auto account = input.dataFolder() / "CloudSave" / "Default";
    Put(account / (id + ".sav"), bytes);
    const auto download = input.dataFolder() / "download.sav";
    Put(download, bytes);

    std::shared_ptr<CloudMetadata> decodedMeta;
    std::vector<std::uint8_t> decodedPayload;
    const bool decodes = SyncFileReader::Decode(std::span(data, size), decodedMeta, &decodedPayload);

    CloudService* service = MakeCloudService(OfflineCloudConfig());
    FUZZ_CHECK(service->Initialised(), "");
    ISaveSlotSystem& slots = *service->GetSaveSlots();
    slots.LoadSlotsFromLocalStorage();
    const ISaveSlot& slot = *slots.SaveSlots().front();
    FUZZ_CHECK(service->GetComponentData<LocalStorageData>()->ContainsId(id) == decodes, "");
    FUZZ_CHECK(!slot.IsEmpty() == decodes, "");
    const auto payload = slots.GetData(slot, 0);
    FUZZ_CHECK(payload.has_value() == decodes, "");
    if (decodes) {
        FUZZ_CHECK(*payload == decodedPayload, "the payload differs");
        FUZZ_CHECK(slot.FirstMetadata()->ToJson() == decodedMeta->ToJson(), slot.FirstMetadata()->ToJson());
    }

    service->GetSystem<SyncFileOperationSystem>()->CopyAndAddFileToCache(id, download.string(), false);
    std::shared_ptr<CloudMetadata> cloudMeta;
    std::vector<std::uint8_t> cloudData;
    FUZZ_CHECK(slots.GetConflict(id, cloudMeta, cloudData) == decodes, "");
    FUZZ_CHECK(slots.SlotHasConflicts(slot) == decodes, "");

    // Keeping the local payload resolves the conflict, and it reads back.
    const std::vector<std::uint8_t> kept = payload.value_or(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::optional<ResultCode> resolved;
    slots.ResolveWithMerge(slot, 0, nullptr, kept, [&](ResultCode r, const std::vector<std::string>&) { resolved = r; });
    FUZZ_CHECK(resolved.has_value(), "");
    if (*resolved != ResultCode::Success || !fuzz::CheckRoundTrips()) return 0;
    FUZZ_CHECK(!slots.SlotHasConflicts(slot), "");
    FUZZ_CHECK(slots.GetData(slot, 0) == kept, "the resolved payload differs");
    return 0;
}
