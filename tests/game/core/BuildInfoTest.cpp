// The build's records as resources: the texts' "Not Found" fallback and
// caching, the records' type check and retry, and what the build wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/store/Folders.h"
#include "game/core/ApplicationInfo.h"
#include "game/core/BuildInfo.h"
#include "tests/support/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// An assets folder and a build-resources folder of the test's own.
class BuildRecordsTest : public ::testing::Test {
protected:
    // Runs before each test. Both folders are made first and then set as the places to read from,
    // so that a test sees just the files it writes itself. The reset comes last, so that nothing
    // found through the earlier folders is carried over.
    void SetUp() override {
        fs::create_directories(folder.path() / "assets" / "resources");
        fs::create_directories(folder.path() / "built");
        eng::Folders::SetAssetsPath(folder.path() / "assets");
        eng::Folders::SetBuildResourcesPath(folder.path() / "built");
        eng::Resources::Reset();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before the reset. A second call with the same name replaces the old text. Without the reset
    // a load could still answer from before the write.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.path() / "built" / name) << text;
        eng::Resources::Reset();
    }
    // Counts the error lines that hold the name between double quotes. A line with
    // "bundle-version" in quotes counts, while one that mentions bundle-version.txt without them
    // does not.
    static std::size_t Lookups(const eng::LogCapture& log, const std::string& name) {
        std::size_t n = 0;
        for (auto& m : log.Messages(eng::LogLevel::Error))
            if (m.find("\"" + name + "\"") != std::string::npos) ++n;
        return n;
    }
    DataFolder folder;
};

// The first request finds no file and settles the answer, so the file written afterwards changes
// nothing, even though Write resets the resources. The test needs to start with no version text
// asked for yet, and the capture must be open before the first request to see its error.
TEST_F(BuildRecordsTest, AMissingVersionIsNotFoundAndLookedUpOnce) {
    eng::LogCapture log;
    EXPECT_EQ(CorvaneCommon::ApplicationInfo::bundleVersion(), "Not Found");
    Write("bundle-version.txt", "9.9.9");
    EXPECT_EQ(CorvaneCommon::ApplicationInfo::bundleVersion(), "Not Found");
    EXPECT_EQ(Lookups(log, "bundle-version"), 1u);
}

TEST_F(BuildRecordsTest, TextsAreReadOnceAndAnEmptyOneIsNotFound) {
    Write("bundle-version.txt", "2.3.0");
    Write("build-time.txt", "");
    EXPECT_EQ(CorvaneCommon::ApplicationInfo::bundleVersion(), "2.3.0");
    EXPECT_EQ(CorvaneCommon::ApplicationInfo::buildTime(), "Not Found");
    // The ApplicationInfo outside the CorvaneCommon namespace is a class of its own, but it gives
    // the same fallback for an empty build time.
    EXPECT_EQ(ApplicationInfo::buildTime(), "Not Found");
    // The kept text outlives the resource reset: the file now says 2.4.0 and the answer stays
    // 2.3.0.
    Write("bundle-version.txt", "2.4.0");
    EXPECT_EQ(CorvaneCommon::ApplicationInfo::bundleVersion(), "2.3.0");
}

TEST_F(BuildRecordsTest, ARecordOfAnotherTypeIsNotTakenAndAMissingOneIsAskedAgain) {
    Write("BuildInfo.json", R"({"type": "BuildInfo", "builtByUser": "ci", "buildTime": "t", "levelNames": ["A"]})");
    // Both BuildInfo classes are asked while the same file is in place. The type text in the
    // record decides which of them accepts it, so a matching file name is not enough.
    EXPECT_EQ(CorvaneCommon::BuildInfo::Current(), nullptr);
    ASSERT_NE(::BuildInfo::Current(), nullptr);
    EXPECT_EQ(::BuildInfo::Current()->levelNames, std::vector<std::string>{"A"});

    // Unlike the texts, a missing record is not remembered: this null does not stop the lookup
    // after the write below from finding the file.
    EXPECT_EQ(CorvaneCommon::VersionInfo::Current(), nullptr);
    EXPECT_EQ(ApplicationInfo::bundleVersion(), "Not Found");
    Write("VersionInfo.json", R"({"type": "VersionInfo", "version": "2.3.0", "buildNumber": "7"})");
    ASSERT_NE(CorvaneCommon::VersionInfo::Current(), nullptr);
    EXPECT_EQ(ApplicationInfo::bundleVersion(), "2.3.0");
}

TEST_F(BuildRecordsTest, AMalformedRecordLogsAndGivesNothing) {
    // The type matches, but the version is a number where a text is needed, so the record is
    // refused as a whole.
    Write("VersionInfo.json", R"({"type": "VersionInfo", "version": 5})");
    eng::LogCapture log;
    EXPECT_EQ(CorvaneCommon::VersionInfo::Current(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "VersionInfo"));
}

// What the configured build wrote is found through the default folders.
TEST(BuildResources, TheBuildWritesAllFourRecords) {
    EXPECT_NE(CorvaneCommon::ApplicationInfo::bundleVersion(), "Not Found");
    EXPECT_NE(CorvaneCommon::ApplicationInfo::buildTime(), "Not Found");
    auto build = CorvaneCommon::BuildInfo::Current();
    ASSERT_NE(build, nullptr);
    EXPECT_FALSE(build->builtByUser.empty());
    // Names and paths are parallel lists, so a level's name and path share one index.
    EXPECT_EQ(build->levelNames.size(), build->levelPaths.size());
    EXPECT_NE(std::find(build->levelNames.begin(), build->levelNames.end(), "Prelude Export"), build->levelNames.end());
    auto version = CorvaneCommon::VersionInfo::Current();
    ASSERT_NE(version, nullptr);
    // The left side takes its version from the VersionInfo record and the right side from the
    // version text, so this checks that the build put the same version into both.
    EXPECT_EQ(ApplicationInfo::bundleVersion(), CorvaneCommon::ApplicationInfo::bundleVersion());
}

} // namespace
