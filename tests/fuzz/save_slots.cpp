// Fuzz target: the local save-slot system loading whatever bytes a slot file
// holds. The bytes are both the local file of slot 1 and a downloaded cloud
// copy of it waiting as a conflict. A file that decodes must give its
// metadata and payload, and saving them again must read back the same.
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/store/Files.h"
#include "game/cloud/LocalSaveSlotSystem.h"
#include "game/cloud/SaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace CorvaneCommon::Cloud;

const char* const kAccount = "player-1";

void Put(const std::filesystem::path& path, std::string_view bytes) {
    eng::Files::CreateDirectories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Shown(const std::optional<SaveMetadata>& m) { return m ? m->ToJson().dump() : std::string("none"); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const std::string_view bytes = fuzz::Text(data, size);
    const std::string id = SaveSlot::FileId(1, 1);
    // Two slots of two files: the second file of slot 1 and all of slot 2 are missing.
    LocalSaveSlotSystem slots(kAccount, 2, 2);
    Put(*slots.LocalPath(id), bytes);
    Put(*slots.CachePath(id), bytes);

    slots.LoadSaveSlots();
    FUZZ_CHECK(slots.SaveSlots().size() == 2, "");
    const ISaveSlot& slot = *slots.SaveSlots().front();
    const auto decoded = SaveFile::Decode(std::span(data, size));
    const auto metadata = slot.FirstMetadata();
    const auto payload = slots.GetData(slot, 0);
    FUZZ_CHECK(metadata.has_value() == decoded.has_value() && payload.has_value() == decoded.has_value(),
               "metadata " + Shown(metadata));
    if (decoded) {
        FUZZ_CHECK(*metadata == decoded->metadata, Shown(metadata) + " is not " + Shown(decoded->metadata));
        FUZZ_CHECK(*payload == decoded->payload, "the payload differs");
    }
    FUZZ_CHECK(!slots.GetData(slot, 1) && !slots.GetData(*slots.SaveSlots()[1], 0), "a missing file has data");
    FUZZ_CHECK(slots.SlotHasConflicts(slot), "the waiting cloud copy is no conflict");

    std::optional<SaveMetadata> cloudMetadata;
    std::optional<std::vector<std::uint8_t>> cloudData;
    FUZZ_CHECK(slots.GetConflict(id, cloudMetadata, cloudData) == decoded.has_value(), Shown(cloudMetadata));
    int conflicts = 0;
    slots.OnConflict().Add(&conflicts, [&](const std::string&) { ++conflicts; });
    slots.Synchronise([](ResultCode, const std::vector<std::string>&) {});
    FUZZ_CHECK(conflicts == 1, std::to_string(conflicts));

    // Keeping the local payload resolves the conflict; a new system of the
    // account reads what was kept.
    const std::vector<std::uint8_t> kept = payload.value_or(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::optional<ResultCode> resolved;
    slots.ResolveWithMerge(slot, 0, metadata, kept, [&](ResultCode r, const std::vector<std::string>&) { resolved = r; });
    FUZZ_CHECK(resolved.has_value(), "");
    if (*resolved != ResultCode::Success || !fuzz::CheckRoundTrips()) return 0;
    FUZZ_CHECK(!slots.SlotHasConflicts(slot), "");

    LocalSaveSlotSystem again(kAccount, 2, 2);
    again.LoadSaveSlots();
    const auto metadataAgain = again.SaveSlots().front()->FirstMetadata();
    FUZZ_CHECK(metadataAgain.has_value(), "the resolved file does not read back");
    if (metadata) FUZZ_CHECK(*metadataAgain == *metadata, Shown(metadataAgain) + " is not " + Shown(metadata));
    FUZZ_CHECK(again.GetData(*again.SaveSlots().front(), 0) == kept, "the resolved payload differs");
    return 0;
}
