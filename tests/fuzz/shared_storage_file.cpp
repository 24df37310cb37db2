// Fuzz target: the shared store's file back end reading whatever bytes
// "user_data.sav" holds. What it then writes must read back as the same keys
// and values in the same order.
#include <fstream>
#include <string>
#include <vector>

#include "game/prefs/SharedStorageFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Every key in the store's combined order with its value, as text.
std::string Listing(const SharedStorageFile& store) {
    std::string out;
    for (int i = 0; i <= store.count(); ++i) { // one past the end reads as the empty key
        const std::string key = store.GetKeyAtIndex(i);
        out += key + "=" + std::to_string(store.GetInt(key)) + "|" + store.GetString(key) + "|" +
               (store.HasKey(key) ? "1" : "0") + "\n";
    }
    return out;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    static const std::vector<std::string> words = {"_intValues", "_stringValues", "_keys", "_values"};
    return fuzz::MutateJson(data, size, maxSize, seed, words);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const std::string_view bytes = fuzz::Text(data, size);
    const auto file = input.dataFolder() / SharedStorageFile::kFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    SharedStorageFile store;
    store.Synchronise(false); // an empty store reads the file
    const std::string loaded = Listing(store);
    (void)store.data().ToText(true);

    // The game adds a key and synchronises: the store now writes the file.
    store.SetInt("fuzz.changed", 1);
    store.Synchronise(true);
    const std::string written = Listing(store);
    if (!fuzz::CheckRoundTrips()) return 0;

    SharedStorageFile again;
    again.Synchronise(false);
    FUZZ_CHECK(Listing(again) == written, "the store reads back differently; before:\n" + loaded + "\nwritten:\n" +
                                              written + "\nread back:\n" + Listing(again));

    // The cloud back end merges copies like these.
    SharedStorageData merged;
    merged.MergeFrom(again.data());
    merged.MergeFrom(store.data());

    store.Reset();
    return 0;
}
