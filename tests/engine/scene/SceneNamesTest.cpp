// Which names load a scene: only those the project lists, each from
// assets/scenes and never from outside it, plus plain names from a folder a
// test adds. The fixture project (fixtures/names) lists "Listed",
// "Listed Too", "../Escaped", "sub/Nested" and "Missing"; every escaping
// name below reaches a real scene file when it is taken as a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const fs::path kNames = fs::path(TEST_FIXTURES_DIR) / "fixtures" / "names";

// Objects the scene files outside the scenes folder (or unlisted) hold.
constexpr const char* kForbiddenRoots[] = {"OutsideRoot", "EscapedRoot", "UnlistedRoot", "NestedRoot", "ShadowRoot"};

class SceneNames : public ::testing::Test {
protected:
    void SetUp() override { UseFixtureProject(); }

    static void UseFixtureProject() { Folders::SetAssetsPath(kNames / "assets"); }

    // Refused every way a name can be asked for; the loaded scene stays.
    static void ExpectUnknown(const std::string& name) {
        SCOPED_TRACE("scene name \"" + name + "\"");
        ASSERT_TRUE(SceneManager::LoadSceneNow("Listed"));
        LogCapture log;
        std::string why;
        EXPECT_FALSE(SceneManager::ScenePath(name, &why).has_value());
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(SceneManager::SceneExists(name));
        EXPECT_FALSE(SceneManager::LoadSceneNow(name));
        EXPECT_FALSE(SceneManager::LoadScene(name));
        EXPECT_FALSE(World::Get().sceneChangePending());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"" + name + "\" does not exist"));
        World::Get().RunFrame(1.0f / 60);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Listed");
        EXPECT_NE(GameObject::Find("ListedRoot"), nullptr);
        for (const char* root : kForbiddenRoots) EXPECT_EQ(GameObject::Find(root), nullptr) << root;
    }
};

} // namespace

TEST_F(SceneNames, ListedNamesLoadFromTheScenesFolderAtOnceAndAtTheFrameEnd) {
    for (const std::string name : {"Listed", "Listed Too"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SceneManager::ScenePath(name), kNames / "assets" / "scenes" / (name + ".scene.json"));
        EXPECT_TRUE(SceneManager::SceneExists(name));
    }
    ASSERT_TRUE(SceneManager::LoadSceneNow("Listed"));
    EXPECT_NE(GameObject::Find("ListedRoot"), nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("Listed Too"));
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Listed Too");
    EXPECT_NE(GameObject::Find("ListedTooRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("ListedRoot"), nullptr);
}

TEST_F(SceneNames, NamesThatAreNotListedOrLeaveTheScenesFolderAreUnknown) {
    const std::string cases[] = {
        "../../Outside",                       // up out of the assets folder
        (kNames / "Outside").string(),         // absolute
        "sub/../../Escaped",                   // down, then up out
        "./../Escaped",                        // here, then up
        "..//Escaped",                         // up, with an empty step
        "Unlisted",                            // a file in the folder the project does not list
        "../Escaped",                          // listed, yet it leaves the folder
        "sub/Nested",                          // listed, yet it is no plain file name
        "Missing",                             // listed, with no file
        "",
    };
    for (const std::string& name : cases) ExpectUnknown(name);
}

TEST_F(SceneNames, ATestFolderAddsItsPlainNamesOnlyUntilTheReset) {
    EXPECT_FALSE(SceneManager::SceneExists("Fixture"));
    SceneManager::AddTestSceneFolder(kNames / "tests-only");

    ASSERT_TRUE(SceneManager::LoadSceneNow("Fixture"));
    EXPECT_NE(GameObject::Find("FixtureRoot"), nullptr);
    // A listed name still comes from the scenes folder, not from the test folder's file of that name.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Listed"));
    EXPECT_NE(GameObject::Find("ListedRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("ShadowRoot"), nullptr);
    // Out of the test folder is as closed as out of the scenes folder.
    for (const std::string& name :
         {std::string("../Outside"), std::string("./Fixture"), std::string(".//Fixture"), (kNames / "tests-only" / "Fixture").string()})
        ExpectUnknown(name);

    ResetRuntime();
    UseFixtureProject();
    LogCapture log;
    EXPECT_FALSE(SceneManager::SceneExists("Fixture"));
    EXPECT_FALSE(SceneManager::LoadSceneNow("Fixture"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Fixture\" does not exist"));
}
