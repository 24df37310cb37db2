#pragma once
// What every fuzz target shares: each input runs on a fresh runtime (as each
// test does), with a persistent data folder of the process's own that is
// emptied before the input, and with the log silenced (errors about bad input
// are expected; crashes, sanitizer reports and hangs are the faults).
//
// Set FUZZ_LOG=1 to see the log on standard error while looking into an input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Resets the runtime when made and again when destroyed, so nothing one
// input leaves behind reaches the next.
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The persistent data folder (empty at the start of the input).
    const std::filesystem::path& dataFolder() const;
};

std::string_view Text(const std::uint8_t* data, std::size_t size);

// Whether the targets check that what a store writes reads back the same
// (FUZZ_NO_ROUNDTRIP=1 turns it off, to hunt only crashes past a known fault).
bool CheckRoundTrips();

// A mutation for targets whose input is JSON: most of the time one change
// to the parsed document (a number at the edge of what fields hold, a value
// of another kind, a copied or dropped member or item, a word of the
// document's or of `words` as a text or a key), written back compactly; else,
// and for bytes that are no JSON, libFuzzer's own byte mutations.
std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                       const std::vector<std::string>& words = {});

// A broken promise of the code under test: printed, then the process aborts,
// so the fuzzer keeps the input like any other crash.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

} // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                                                    \
    do {                                                                                                 \
        if (!(condition)) ::fuzz::Fail("check failed: " #condition " at " __FILE__ ":" + std::to_string(__LINE__), detail); \
    } while (false)
