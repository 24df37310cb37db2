// Every test starts from a fresh runtime: all process-wide state is reset
// first, and the persistent data folder is a new empty folder of its own, so
// no test reads or writes the user's saved data or another test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Reset.h"
#include "engine/store/Folders.h"

namespace {
class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        eng::ResetRuntime();
        std::string pattern = (std::filesystem::temp_directory_path() / "dioramas-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            _folder = made;
            eng::Folders::SetPersistentDataPath(_folder);
        }
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        eng::ResetRuntime();
        if (!_folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(_folder, ec);
            _folder.clear();
        }
    }
    std::filesystem::path _folder;
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}
