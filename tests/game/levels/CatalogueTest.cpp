// The level catalogue: scene names, chapters, unlocks, secrets and the
// answers for values outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Enum.h"
#include "game/levels/LevelManager.h"
#include "tests/support/DataFolder.h"

namespace {

// Exercises the LevelManager singleton through its catalogue: lookups between scenes and levels,
// unlock rules, secret counts and the answers for values with no entry. The fixture builds its
// DataFolder before it binds the reference to the manager, because members are initialised in
// declaration order. Tests either compare lookups with fixed tables or write completion flags
// straight into levelData() and then ask the query methods what has changed. Flags set early in a
// test stay set for its later checks, so the order of statements matters.
class CatalogueTest : public ::testing::Test {
protected:
    DataFolder data;
    LevelManager& levels = LevelManager::Instance();
};

TEST_F(CatalogueTest, SceneNamesMapBothWaysAndAnythingElseIsNone) {
    struct Case {
        const char* scene;
        LevelName level;
    };
    // Matching is exact once the suffix is gone. "PreludeExport" has no space before "Export", so
    // nothing is stripped and the whole string fails to match, while " Export" strips down to an
    // empty name.
    const Case cases[] = {
        {"Prelude", LevelName::Prelude},
        {"Prelude Export", LevelName::Prelude},
        {"PreludeExport", LevelName::None},
        {"prelude", LevelName::None}, // names are case-sensitive
        {"Windmill_blue Export", LevelName::Windmill_blue},
        {"Keep Export Export", LevelName::Keep}, // every " Export" goes
        {"LevelSelect", LevelName::LevelSelect},
        {" Export", LevelName::None},
        {"", LevelName::None},
        {"TestScene", LevelName::None},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelManager::GetLevelNameForScene(c.scene), c.level) << c.scene;

    // Every entry's scene maps back to it.
    for (const auto& [level, entry] : levels.levelData()) {
        EXPECT_EQ(LevelManager::GetLevelNameForScene(entry.sceneFilename), level) << entry.sceneFilename;
        // The entry's filename must equal the enumerator's spelling, so renaming one without the
        // other fails here.
        EXPECT_EQ(entry.filename, eng::EnumName(level));
    }
    // Playable levels carry the " Export" suffix in their scene name, while both level selects and
    // PreGameLogic use the bare name.
    EXPECT_EQ(levels.GetSceneName(LevelName::Prelude), "Prelude Export");
    EXPECT_EQ(levels.GetSceneName(LevelName::Zen), "Zen Export");
    EXPECT_EQ(levels.GetSceneName(LevelName::LevelSelectExpansion), "LevelSelectExpansion");
    EXPECT_EQ(levels.GetSceneName(LevelName::PreGameLogic), "PreGameLogic");
    EXPECT_EQ(levels.GetSceneName(LevelName::Windmill_blue), "Windmill_blue Export");
    EXPECT_EQ(levels.GetSceneName(LevelName::None), "");
    // None has no entry of its own. The count also fixes the number of saved flags: 23 levels with
    // two flags each give 46 keys before the secrets.
    EXPECT_EQ(levels.levelData().size(), 23u);
}

TEST_F(CatalogueTest, ChapterNumbersAndTheExpansionFlag) {
    struct Case {
        LevelName level;
        int chapter;
        bool expansion;
    };
    // Expansion chapters start again at 1, so Prelude and Volcano share a number and only the flag
    // tells them apart. Chapter 0 marks an entry outside the numbered chapters, and -1 means there
    // is no entry.
    const Case cases[] = {
        {LevelName::PreGameLogic, 0, false}, {LevelName::Prelude, 1, false},   {LevelName::LevelSelect, 0, false},
        {LevelName::Intro, 2, false},        {LevelName::Keep, 7, false},      {LevelName::Zen, 10, false},
        {LevelName::LevelSelectExpansion, 0, true}, {LevelName::Volcano, 1, true}, {LevelName::Rebuild, 8, true},
        {LevelName::Windmill, 0, false},     {LevelName::Windmill_blue, 0, false}, {LevelName::None, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levels.GetLevelChapterNumber(c.level), c.chapter) << eng::EnumName(c.level);
        EXPECT_EQ(levels.IsExpansionLevel(c.level), c.expansion) << eng::EnumName(c.level);
    }
}

TEST_F(CatalogueTest, UnlocksFollowThePrecursors) {
    // PreGameLogic starts out completed, which is what opens Prelude on a fresh catalogue with no
    // save loaded.
    EXPECT_TRUE(levels.IsLevelCompleted(LevelName::PreGameLogic));
    EXPECT_TRUE(levels.HasShownLevelUnlock(LevelName::Prelude));
    EXPECT_TRUE(levels.IsLevelUnlocked(LevelName::Prelude));
    EXPECT_FALSE(levels.IsLevelUnlocked(LevelName::LevelSelect));
    EXPECT_FALSE(levels.IsLevelUnlocked(LevelName::Intro));

    // Intro opens with Prelude, whatever the level select's own entry says.
    levels.levelData()[LevelName::Prelude].completed = 1;
    EXPECT_TRUE(levels.IsLevelUnlocked(LevelName::Intro));
    EXPECT_TRUE(levels.IsLevelUnlocked(LevelName::LevelSelect));
    EXPECT_EQ(levels.GetLevelPrecursors(LevelName::Intro), std::vector<LevelName>{LevelName::Prelude});
    // Draggers shows the ordinary case, where the precursor is simply the level before it.
    EXPECT_EQ(levels.GetLevelPrecursors(LevelName::Draggers), std::vector<LevelName>{LevelName::Intro});

    // The expansion hub opens with Zen; its first level only once the hub's own entry is completed.
    levels.levelData()[LevelName::Zen].completed = 1;
    // Only PreGameLogic, Prelude and Zen are completed at this point, so the levels between them
    // are not needed for the main game to count as complete.
    EXPECT_TRUE(levels.IsMainGameComplete());
    EXPECT_TRUE(levels.IsLevelUnlocked(LevelName::LevelSelectExpansion));
    EXPECT_FALSE(levels.IsLevelUnlocked(LevelName::Volcano));
    levels.levelData()[LevelName::LevelSelectExpansion].completed = 1;
    EXPECT_TRUE(levels.IsLevelUnlocked(LevelName::Volcano));
    // The hub is the answer even though Volcano has just been unlocked.
    EXPECT_EQ(levels.GetHighestUnlockedLevel(), LevelName::LevelSelectExpansion);
}

TEST_F(CatalogueTest, AnEntryWithoutPrecursorsIsUnlockedWithAnError) {
    // The capture has to exist before the query, since the error is logged during the call.
    eng::LogCapture log;
    // An empty precursor list blocks nothing, so the entry counts as unlocked. That differs from a
    // value with no entry at all, which stays locked.
    EXPECT_TRUE(levels.IsLevelUnlocked(LevelName::PreGameLogic));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "PreGameLogic has no precursors"));
    EXPECT_TRUE(levels.GetLevelPrecursors(LevelName::PreGameLogic).empty());
}

TEST_F(CatalogueTest, NoneAndValuesOutsideTheCatalogueGetTheSafeAnswers) {
    const LevelName outside = static_cast<LevelName>(99);
    for (LevelName v : {LevelName::None, outside}) {
        EXPECT_FALSE(levels.IsLevelCompleted(v));
        EXPECT_FALSE(levels.HasShownLevelUnlock(v));
        EXPECT_FALSE(levels.IsLevelUnlocked(v));
        EXPECT_FALSE(levels.IsExpansionLevel(v));
        EXPECT_FALSE(levels.IsLevelSecretCollected(v, 0));
        // -1 keeps "no such level" apart from 0, which is a real answer: LevelSelect has chapter 0
        // and Spire has 0 secrets.
        EXPECT_EQ(levels.GetLevelChapterNumber(v), -1);
        EXPECT_EQ(levels.GetLevelSecretsFound(v), -1);
        EXPECT_EQ(levels.GetLevelTotalSecrets(v), -1);
        EXPECT_TRUE(levels.GetLevelPrecursors(v).empty());
        levels.SetLevelSecretCollected(v, 0); // nothing happens
    }
    // None is both the start and the end of a walk through the catalogue: it leads to the first
    // entry, and the last entry, Windmill_blue, leads back to it. A loop that starts from None
    // must therefore step first and test afterwards.
    EXPECT_EQ(levels.GetNextLevel(LevelName::None), LevelName::PreGameLogic);
    EXPECT_EQ(levels.GetNextLevel(LevelName::Zen), LevelName::LevelSelectExpansion);
    EXPECT_EQ(levels.GetNextLevel(LevelName::Windmill_blue), LevelName::None);
    EXPECT_EQ(levels.GetNextLevel(outside), LevelName::None);
}

TEST_F(CatalogueTest, SecretsCountAndAnIndexOutOfRangeIsAnError) {
    EXPECT_EQ(levels.GetLevelTotalSecrets(LevelName::Intro), 1);
    EXPECT_EQ(levels.GetLevelTotalSecrets(LevelName::GripRotate), 1);
    EXPECT_EQ(levels.GetLevelTotalSecrets(LevelName::Spire), 0);
    EXPECT_EQ(levels.GetLevelSecretsFound(LevelName::Intro), 0);

    levels.SetLevelSecretCollected(LevelName::Intro, 0);
    EXPECT_TRUE(levels.IsLevelSecretCollected(LevelName::Intro, 0));
    EXPECT_EQ(levels.GetLevelSecretsFound(LevelName::Intro), 1);

    // Capturing starts after the valid calls, so the count below covers just the next three.
    eng::LogCapture log;
    // Valid indices run from 0 to the total minus one. Index 1 fails for Intro with its one
    // secret, index 0 fails for Spire with none, and -1 fails anywhere; each logs one error.
    levels.SetLevelSecretCollected(LevelName::Intro, 1);
    EXPECT_FALSE(levels.IsLevelSecretCollected(LevelName::Spire, 0));
    EXPECT_FALSE(levels.IsLevelSecretCollected(LevelName::Intro, -1));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 3u);
    // The rejected write left the found count as it was.
    EXPECT_EQ(levels.GetLevelSecretsFound(LevelName::Intro), 1);

    // InitSecrets replaces Spire's total of 0 with three slots, none of them collected.
    levels.InitSecrets(LevelName::Spire, 3);
    EXPECT_EQ(levels.GetLevelTotalSecrets(LevelName::Spire), 3);
    EXPECT_EQ(levels.GetLevelSecretsFound(LevelName::Spire), 0);
}

TEST_F(CatalogueTest, LocalisedNameKeys) {
    // The key is built from the enumerator's name in lower case, with no separator between its
    // words: GripRotate becomes "griprotate".
    EXPECT_EQ(levels.GetLocalisedLevelNameKey(LevelName::Prelude), "$(level_prelude_name)");
    EXPECT_EQ(levels.GetLocalisedLevelNameKey(LevelName::GripRotate), "$(level_griprotate_name)");
    EXPECT_EQ(levels.GetLocalisedLevelNameKey(LevelName::NSided), "$(level_nsided_name)");
    // Levels without a display name give an empty string, not a key that would fail to resolve.
    EXPECT_EQ(levels.GetLocalisedLevelNameKey(LevelName::LevelSelect), "");
    EXPECT_EQ(levels.GetLocalisedLevelName(LevelName::Windmill), "");
}

TEST(RoundToNearestMinuteTest, RoundsUpToWholeMinutes) {
    EXPECT_EQ(LevelManager::RoundToNearestMinute(0), 0);
    // Any part of a minute counts as a whole one, so 61 s becomes 2 minutes, or 120 s, while
    // exactly 60 s stays put. For -3 s, rounding -0.05 minutes up gives 0.
    EXPECT_EQ(LevelManager::RoundToNearestMinute(61), 120);
    EXPECT_EQ(LevelManager::RoundToNearestMinute(60), 60);
    EXPECT_EQ(LevelManager::RoundToNearestMinute(0.5), 60);
    EXPECT_EQ(LevelManager::RoundToNearestMinute(-3), 0);
}

} // namespace
