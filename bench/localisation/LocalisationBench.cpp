// Loading the string table against reading its file alone:
//   load:      reading a generated 2,000-row, 20-language table from its file,
//              parsing it and entering the fallback column and one language;
//   read file: reading the same file whole.
// After the runs it prints the ratio (ours / reference) with its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "bench/support/RunTimesReporter.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/Resources.h"
#include "engine/store/Files.h"
#include "game/localisation/LocalisationManager.h"

namespace {

// Both benchmarks use this row count for their items per second, and the load check derives its
// floor from it.
constexpr int kRows = 2000;
constexpr int kLanguages = 20;
const char* const kNames[kLanguages] = {"English", "French", "Italian", "German", "Spanish", "ChineseSimplified",
                                        "ChineseTraditional", "Japanese", "Korean", "Russian", "Portuguese",
                                        "Swedish", "Turkish", "Hindi", "Malay", "Dutch", "Thai", "Polish",
                                        "SpanishLatam", "BrazilianPortuguese"};

// A table like the game's: ids, a note, and texts of mixed scripts, some
// quoted with commas, doubled quotes and line breaks, a few cells empty.
const std::filesystem::path& TableFile() {
    // The first call writes the table and keeps its path; later calls return that path without
    // writing, so both benchmarks read the same bytes.
    static const std::filesystem::path file = [] {
        std::ostringstream s;
        s << "id,note";
        for (const char* n : kNames) s << "," << n;
        s << "\n";
        for (int r = 0; r < kRows; ++r) {
            s << "text_" << r << ",note " << r;
            for (int c = 0; c < kLanguages; ++c) {
                s << ",";
                // The comma is already written, so an empty cell still holds its column. Row 0
                // leaves columns 0 and 17 (English and Polish) empty, row 1 only column 16.
                if ((r + c) % 17 == 0) continue;
                // Every fifth row is quoted in all its filled cells, so one record spans many
                // physical lines and cannot be split at line breaks or bare commas.
                if (r % 5 == 0) s << "\"Line " << r << ", with \"\"quotes\"\"\nand a break\"";
                else if (c % 4 == 3) s << "Текст номер " << r << " — テキスト " << c;
                else s << "Text number " << r << " in column " << c;
            }
            s << "\n";
        }
        // The process id in the name keeps runs at the same time from sharing a file.
        auto path = std::filesystem::temp_directory_path() / ("bench-table-" + std::to_string(::getpid()) + ".csv");
        // The temporary stream closes at the end of this statement, so the text is flushed before
        // anyone reads the path.
        std::ofstream(path) << s.str();
        return path;
    }();
    return file;
}

void BM_LoadTable(benchmark::State& state) {
    eng::ResetRuntime();
    eng::Log::SetMinimumLevel(eng::LogLevel::Error);
    LocalisationManager& manager = LocalisationManager::Instance();
    const std::vector<LocalisedFonts> fonts{{DeviceLanguage::English, "serif", "sans", "story"}};
    for (auto _ : state) {
        // The read is timed here too, so the ratio to the plain read includes it and shows the
        // whole load.
        auto text = eng::Files::ReadAll(TableFile());
        if (!text) {
            state.SkipWithError("the table file cannot be read");
            break;
        }
        // The text is moved into the asset to spare a copy of the whole table; `text` must not be
        // used after this.
        eng::Asset<eng::TextAsset> asset("Bench", std::make_shared<eng::TextAsset>(eng::TextAsset{"Bench", std::move(*text)}));
        // Cleared on each pass, so that entries of the previous pass cannot satisfy the count
        // check below.
        manager.Clear();
        manager.LoadStringTable(asset, DeviceLanguage::Japanese, fonts);
        // Half the rows (1,000) is a loose floor: it catches a failed load without relying on an
        // exact count.
        if (manager.entryCount() < static_cast<std::size_t>(kRows) / 2) {
            state.SkipWithError("the table did not load");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    eng::ResetRuntime();
}

void BM_ReadFile(benchmark::State& state) {
    for (auto _ : state) {
        auto text = eng::Files::ReadAll(TableFile());
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

constexpr int kRepetitions = 5;
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void PrintRatio(const RunTimesReporter& rep, const char* label, const char* ours, const char* reference, double goal) {
    const double a = rep.Seconds(ours), b = rep.Seconds(reference);
    // The negated comparisons also turn away NaN, and a zero reference never reaches the division.
    if (!(a >= 0) || !(b > 0)) {
        std::printf("ratio %s: not measured\n", label);
        return;
    }
    const double ratio = a / b;
    std::printf("ratio %s: %.2f (goal <= %.1f)%s\n", label, ratio, goal, ratio <= goal ? "" : "  MISSED");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    PrintRatio(reporter, "table-load/read-file", "BM_LoadTable", "BM_ReadFile", 40.0);
    // With an error code the removal does not throw, so a failed clean-up leaves the exit status
    // at 0.
    std::error_code ec;
    std::filesystem::remove(TableFile(), ec);
    return 0;
}
