// Fuzz target: "Preferences.dat", read when the cloud service starts. The
// service must start whatever the file holds, with a slot count in its
// range; preferences it took must be written back and read back the same.
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/Files.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MakeCloudService.h"

using namespace CorvaneCommon::Cloud;

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    // Names that random byte changes would hardly ever spell; the mutator uses them both as keys
    // and as text.
    static const std::vector<std::string> words = {"_floatValues", "_intValues",           "_stringValues", "_keys",
                                                   "_values",      "NUMBER_OF_SAVE_SLOTS", "ActiveSlot",    "ChangeTag_"};
    return fuzz::MutateJson(data, size, maxSize, seed, words);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const std::string_view bytes = fuzz::Text(data, size);
    const auto path = input.dataFolder() / "CloudSave" / "Default" / "Preferences" / "Preferences.dat";
    eng::Files::CreateDirectories(path.parent_path());
    // The file has to be in place before the service is made, since it is read at start. The
    // temporary stream closes, and so flushes, at the end of this statement.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    // Reads the same bytes apart from the service, to learn whether they are acceptable and what
    // they should give.
    CloudPreferences expected;
    const bool takes = expected.LoadFromJson(std::string(bytes));

    CloudService* service = MakeCloudService(OfflineCloudConfig());
    FUZZ_CHECK(service->Initialised(), "");
    const int slots = service->GetSaveSlots()->Count();
    FUZZ_CHECK(slots >= CloudConfig::kMinSlots && slots <= CloudConfig::kMaxSlots, std::to_string(slots));
    const CloudPreferences& prefs = *service->GetComponentData<CloudPreferences>();
    if (!fuzz::CheckRoundTrips()) return 0;
    // Refused or empty input has no expected content, so only the checks above apply to it.
    if (takes && !bytes.empty()) FUZZ_CHECK(prefs.ToJson() == expected.ToJson(), prefs.ToJson());

    service->SavePreferences();
    // Reads the very path the input was put in, so saving to another place would show up in the
    // comparison below.
    auto written = eng::Files::ReadAll(path);
    FUZZ_CHECK(written.has_value(), "");
    CloudPreferences again;
    FUZZ_CHECK(again.LoadFromJson(*written), *written);
    // Compared with the service's preferences and not with the raw bytes, which may be laid out
    // differently and still mean the same.
    FUZZ_CHECK(again.ToJson() == prefs.ToJson(), again.ToJson() + " is not " + prefs.ToJson());
    return 0;
}
