// Runs a fuzz target over every file of its seed corpus, one test each: the
// target's own checks and the sanitizers of the build are the assertions.
// Inputs kept in found/ for this target are listed as disabled tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

class SeedTest : public ::testing::Test {
public:
    explicit SeedTest(std::filesystem::path file) : _file(std::move(file)) {}
    void TestBody() override {
        std::ifstream in(_file, std::ios::binary);
        ASSERT_TRUE(in) << _file;
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    }

private:
    std::filesystem::path _file;
};

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string().rfind(prefix, 0) == 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Register(const char* suite, const std::filesystem::path& file, const std::string& namePrefix) {
    std::string name = namePrefix + file.filename().string();
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    ::testing::RegisterTest(suite, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [file]() -> ::testing::Test* { return new SeedTest(file); });
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const auto seeds = Files(FUZZ_CORPUS_DIR, "");
    for (const auto& file : seeds) Register("Seeds", file, "");
    if (seeds.empty())
        ::testing::RegisterTest("Seeds", "Missing", nullptr, nullptr, __FILE__, __LINE__, []() -> ::testing::Test* {
            struct Missing : ::testing::Test {
                void TestBody() override { FAIL() << "no seed files in " FUZZ_CORPUS_DIR; }
            };
            return new Missing;
        });
    // Inputs that showed a fault not mended yet: listed, run only when asked
    // (--gtest_also_run_disabled_tests). Once mended, an input moves to the corpus.
    for (const auto& file : Files(FUZZ_FOUND_DIR, FUZZ_TARGET "-")) Register("Found", file, "DISABLED_");
    return RUN_ALL_TESTS();
}
