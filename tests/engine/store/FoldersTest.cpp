/*
 * Checks where the game keeps its data, assets and temporary cache, and which of these folders get
 * created on being asked for. The tests share process-wide state in Folders and in the environment
 * variables, so they change a variable, reset Folders and then read the path. The fixture clears
 * those variables first, and its guard puts them back afterwards.
 */
#include "engine/store/Folders.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/core/Reset.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

class FoldersTest : public test::FreshDataFolder {
protected:
    // Every variable the default depends on starts unset in these tests.
    void SetUp() override {
        // The base class sets an explicit persistent path, so it has to run before the Reset
        // below, which drops that setting and lets the environment decide.
        test::FreshDataFolder::SetUp();
        for (const char* name : {"GAME_DATA_DIR", "XDG_DATA_HOME", "HOME", "GAME_ASSETS"}) env.Set(name, std::nullopt);
        Folders::Reset();
    }
    test::EnvGuard env;
};

TEST_F(FoldersTest, SetPersistentPathIsUsedAndCreated) {
    const fs::path wanted = root / "chosen" / "deeper";
    Folders::SetPersistentDataPath(wanted);
    // Setting a path touches no disk; the folder, with its missing parents, is made when the path
    // is read.
    EXPECT_FALSE(fs::exists(wanted));
    EXPECT_EQ(Folders::PersistentDataPath(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FoldersTest, PersistentDefaultFollowsTheEnvironmentInOrder) {
    env.Set("HOME", (root / "home").string());
    Folders::Reset();
    EXPECT_EQ(Folders::PersistentDataPath(), root / "home" / ".local" / "share" / "dioramas");
    EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "dioramas"));

    // A relative XDG_DATA_HOME is not a valid base folder and is passed over.
    env.Set("XDG_DATA_HOME", "relative/xdg");
    Folders::Reset();
    EXPECT_EQ(Folders::PersistentDataPath(), root / "home" / ".local" / "share" / "dioramas");

    env.Set("XDG_DATA_HOME", (root / "xdg").string());
    Folders::Reset();
    EXPECT_EQ(Folders::PersistentDataPath(), root / "xdg" / "dioramas");

    env.Set("GAME_DATA_DIR", (root / "game-data").string());
    Folders::Reset();
    EXPECT_EQ(Folders::PersistentDataPath(), root / "game-data");
    EXPECT_TRUE(fs::is_directory(root / "game-data"));

    // An explicit setting beats the environment until the next reset.
    Folders::SetPersistentDataPath(root / "option");
    EXPECT_EQ(Folders::PersistentDataPath(), root / "option");
    // GAME_DATA_DIR is still set, so dropping the explicit path falls back to it and not to
    // XDG_DATA_HOME or HOME, which are set as well.
    ResetRuntime();
    EXPECT_EQ(Folders::PersistentDataPath(), root / "game-data");
}

TEST_F(FoldersTest, AssetsAndStreamingAssets) {
    Folders::Reset();
    EXPECT_EQ(Folders::AssetsPath(), fs::path(GAME_ASSETS_DIR));
    EXPECT_EQ(Folders::StreamingAssetsPath(), fs::path(GAME_ASSETS_DIR) / "streaming");

    env.Set("GAME_ASSETS", (root / "env-assets").string());
    Folders::Reset();
    EXPECT_EQ(Folders::AssetsPath(), root / "env-assets");

    Folders::SetAssetsPath(root / "set-assets");
    EXPECT_EQ(Folders::StreamingAssetsPath(), root / "set-assets" / "streaming");
    EXPECT_FALSE(fs::exists(root / "set-assets")); // assets are read, never made
}

TEST_F(FoldersTest, TemporaryCacheIsOneFolderForTheProcess) {
    const fs::path cache = Folders::TemporaryCachePath();
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_EQ(cache.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(Folders::TemporaryCachePath(), cache);
    ResetRuntime();
    // Unlike the explicit persistent path, the cache folder survives a runtime reset, so paths
    // handed out earlier stay good.
    EXPECT_EQ(Folders::TemporaryCachePath(), cache);
    EXPECT_NE(cache, Folders::PersistentDataPath());
}

} // namespace
} // namespace eng
