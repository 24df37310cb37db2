/*
 * Builds the level catalogue from the LevelName values and runs the player's progress and level
 * changes on top of it. The constructor derives scene names, chapters and precursors by walking
 * the values in order, so the enum's order shapes the game. Queries go through Entry and give a
 * neutral answer when a value has no entry. Changes to progress update the entry first and then
 * save through UserDataController. LoadLevel records the move, hands the target scene to
 * SceneLoader and opens the loading scene.
 */
#include "game/levels/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/core/D.h"
#include "game/core/DebugUtils.h"
#include "game/levels/SceneLoader.h"
#include "game/levels/UserDataController.h"
#include "game/services/AchievementManager.h"
#include "game/services/Analytics.h"

namespace {

// A function-local static is built on first use, so the slot is ready even when another file's
// static initialiser asks for the manager.
std::unique_ptr<LevelManager>& Slot() {
    static std::unique_ptr<LevelManager> instance;
    return instance;
}

constexpr std::string_view kExportSuffix = " Export";
constexpr const char* kLoadingScene = "LoadingScene";

int V(LevelName level) { return static_cast<int>(level); }
bool IsLevelSelect(LevelName level) { return level == LevelName::LevelSelect || level == LevelName::LevelSelectExpansion; }
bool IsWindmill(LevelName level) { return level == LevelName::Windmill || level == LevelName::Windmill_blue; }
// Both ends count, so Intro to Zen covers 4 to 12. Inserting or renumbering enum values changes
// what these ranges include.
bool Between(LevelName level, LevelName first, LevelName last) { return V(level) >= V(first) && V(level) <= V(last); }

// Kept behind a function because the query may be installed during static initialisation, before
// this file's own globals exist. While it is empty, RunningTest is false.
std::function<bool()>& RunningTestQuery() {
    static std::function<bool()> query;
    return query;
}

// A test scene's root asks that levels are neither loaded nor completed.
bool RunningTest() { return RunningTestQuery() && RunningTestQuery()(); }

std::function<std::string(const std::string&)>& Localiser() {
    static std::function<std::string(const std::string&)> localise;
    return localise;
}

// The achievements sync (a folder below) asks the catalogue which levels are completed.
const bool s_achievementsHook = [] {
    // The manager is fetched when the question is asked, not here, so registering the hook does
    // not build the catalogue during static initialisation.
    AchievementManager::SetCompletionQuery([](LevelName level) { return LevelManager::Instance().IsLevelCompleted(level); });
    return true;
}();

} // namespace

void LevelManager::SetLocaliser(std::function<std::string(const std::string&)> localise) {
    Localiser() = std::move(localise);
}

void LevelManager::SetRunningTestQuery(std::function<bool()> query) { RunningTestQuery() = std::move(query); }

LevelManager& LevelManager::Instance() {
    // Registered once, on the first call. A reset destroys the manager, so a reference from
    // Instance must not be kept across one. _lastLevelSelect is static and outlives the instance,
    // hence its separate restoration.
    static const eng::ResetRegistration reset(100, [] {
        Slot().reset();
        _lastLevelSelect = LevelName::LevelSelect;
    });
    if (!Slot()) {
        // The constructor is private, which rules out std::make_unique. The slot is filled before
        // Load runs, so a nested call to Instance finds this manager instead of building another.
        Slot().reset(new LevelManager());
        // The stored total needs the manager to exist (it reads the player's settings only).
        Slot()->timeKeeper.Load();
    }
    return *Slot();
}

LevelManager::LevelManager() {
    // Holds the number for the next level that shows a chapter. Prelude takes 1, LevelSelect takes
    // none, and Intro therefore gets 2, up to Zen with 10.
    int chapter = 1;
    LevelName previous = LevelName::None;
    for (LevelName level : eng::EnumTable<LevelName>::Values()) {
        if (level == LevelName::None) continue;
        LevelData& data = _levelData[level];
        data.filename = eng::EnumName(level);
        data.sceneFilename = data.filename;
        // The expansion counts its chapters afresh, from Volcano as 1 to Rebuild as 8.
        if (level == LevelName::Volcano) chapter = 1;
        if (level == LevelName::PreGameLogic || IsLevelSelect(level)) {
            data.chapterNumber = 0;
        } else {
            data.chapterNumber = chapter++;
        }
        // Each entry from Prelude on waits for the value just before it, so Draggers needs Intro
        // and Volcano needs LevelSelectExpansion.
        if (V(level) >= V(LevelName::Prelude)) data.precursors = {previous};
        previous = level;
    }
    for (auto& [level, data] : _levelData) {
        if (level == LevelName::Prelude || Between(level, LevelName::Intro, LevelName::Zen) ||
            Between(level, LevelName::Volcano, LevelName::Rebuild) || IsWindmill(level))
            data.sceneFilename += std::string(kExportSuffix);
        if (level == LevelName::LevelSelectExpansion || Between(level, LevelName::Volcano, LevelName::Rebuild))
            data.expansion = true;
        // The first loop gave the windmills 9 and 10; they show no chapter, so those numbers are
        // cleared.
        if (IsWindmill(level)) data.chapterNumber = 0;
    }
    // The chain above made Intro wait for LevelSelect; it depends on Prelude instead.
    _levelData[LevelName::Intro].precursors = {LevelName::Prelude};
    // Prelude's only precursor is PreGameLogic, so marking that completed leaves Prelude unlocked
    // from the beginning.
    _levelData[LevelName::PreGameLogic].completed = 1;
    _levelData[LevelName::Prelude].shownUnlock = 1;
    InitSecrets(LevelName::Intro, 1);
    InitSecrets(LevelName::Draggers, 1);
    InitSecrets(LevelName::GripRotate, 1);

    // PreGameLogic, the level selects and the windmills are left out and so have no name key.
    for (LevelName level : {LevelName::Prelude, LevelName::Intro, LevelName::Draggers, LevelName::GripRotate,
                            LevelName::Spire, LevelName::Labyrinth, LevelName::Keep, LevelName::InsideBox,
                            LevelName::Descent, LevelName::Zen, LevelName::Volcano, LevelName::Twister,
                            LevelName::Thief, LevelName::Waterways, LevelName::Crush, LevelName::Reintro,
                            LevelName::NSided, LevelName::Rebuild}) {
        std::string name = eng::EnumName(level);
        // The unsigned char parameter matters because std::tolower is undefined for negative char
        // values. GripRotate ends up as "$(level_griprotate_name)".
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        _localisedLevelName[level] = "$(level_" + name + "_name)";
    }
}

// None was skipped in the constructor, so it yields null here. Pointers to entries stay valid
// while others are added, since std::map does not move its nodes.
LevelData* LevelManager::Entry(LevelName level) {
    auto it = _levelData.find(level);
    return it == _levelData.end() ? nullptr : &it->second;
}

const LevelData* LevelManager::Entry(LevelName level) const {
    auto it = _levelData.find(level);
    return it == _levelData.end() ? nullptr : &it->second;
}

void LevelManager::Save() { UserDataController::Instance().Save(); }

// ---- naming -------------------------------------------------------------------------

LevelName LevelManager::CurrentLevel() { return GetLevelNameForScene(eng::SceneManager::ActiveSceneName()); }

LevelName LevelManager::GetLevelNameForScene(std::string_view sceneName) {
    // An exact name is tried first, so scenes without the suffix need no stripping.
    if (auto exact = eng::EnumParse<LevelName>(sceneName)) return *exact;
    if (!sceneName.ends_with(kExportSuffix)) return LevelName::None;
    std::string stripped(sceneName);
    // The search restarts at the front after each removal, so "Prelude Export Export" also ends as
    // Prelude.
    for (auto at = stripped.find(kExportSuffix); at != std::string::npos; at = stripped.find(kExportSuffix))
        stripped.erase(at, kExportSuffix.size());
    return eng::EnumParse<LevelName>(stripped).value_or(LevelName::None);
}

LevelName LevelManager::LastPlayedLevel() { return Instance()._lastPlayedLevel; }
void LevelManager::SetLastPlayedLevel(LevelName level) { Instance()._lastPlayedLevel = level; }

LevelName LevelManager::lastLevelSelect() {
    return _lastLevelSelect == LevelName::LevelSelectExpansion ? LevelName::LevelSelectExpansion : LevelName::LevelSelect;
}

std::string LevelManager::GetLevelName(LevelName level) const { return eng::EnumName(level); }

std::string LevelManager::GetSceneName(LevelName level) const {
    const LevelData* e = Entry(level);
    return e ? e->sceneFilename : std::string();
}

std::string LevelManager::GetLocalisedLevelNameKey(LevelName level) const {
    auto it = _localisedLevelName.find(level);
    return it == _localisedLevelName.end() ? std::string() : it->second;
}

std::string LevelManager::GetLocalisedLevelName(LevelName level) const {
    std::string key = GetLocalisedLevelNameKey(level);
    // Without a localiser the key itself is returned; an empty key is never looked up.
    if (key.empty() || !Localiser()) return key;
    return Localiser()(key);
}

// ---- progress -----------------------------------------------------------------------

void LevelManager::SetLevelCompleted(LevelName level) {
    if (RunningTest()) return;
    recordedCompletions.push_back(level);
    showLevelComplete = true;
    // Assigned on each completion, so finishing any other level clears an ending flag left from
    // Zen.
    showEnding = level == LevelName::Zen;
    LevelData* e = Entry(level);
    if (e) Analytics::LogLevelCompletedVelmora(level, GetLevelChapterNumber(level), IsExpansionLevel(level));
    // Must be read before completed is set below. On a replay it is false: nothing is saved here,
    // yet the time keeper and achievements are still told.
    const bool firstCompletion = e && e->completed != 1;
    timeKeeper.DidCompleteLevel(firstCompletion);
    if (firstCompletion) {
        e->completed = 1;
        Save();
    }
    AchievementManager::SyncAchievements();
}

bool LevelManager::IsLevelCompleted(LevelName level) const {
    const LevelData* e = Entry(level);
    return e && e->completed == 1;
}

bool LevelManager::HasShownLevelUnlock(LevelName level) const {
    const LevelData* e = Entry(level);
    return e && e->shownUnlock == 1;
}

void LevelManager::SetHasShownLevelUnlock(LevelName level) {
    LevelData* e = Entry(level);
    if (!e || e->shownUnlock == 1) return;
    e->shownUnlock = 1;
    Save();
}

// Bypasses SetLevelCompleted, so no completion is recorded and achievements are not synced from
// here. Secrets keep their states.
void LevelManager::SetAllLevelsComplete() {
    for (auto& [level, data] : _levelData) {
        data.completed = 1;
        data.shownUnlock = 1;
    }
    Save();
}

bool LevelManager::IsLevelUnlocked(LevelName level) const {
    const LevelData* e = Entry(level);
    if (!e) return false;
    // As built, only PreGameLogic has an empty list.
    if (e->precursors.empty()) {
        // Nothing comes before this entry, so nothing keeps it locked.
        D::Error("LevelManager: " + eng::EnumName(level) + " has no precursors to be unlocked by; it counts as unlocked");
        return true;
    }
    // A precursor without a catalogue entry counts as not completed and keeps the level locked.
    return std::all_of(e->precursors.begin(), e->precursors.end(), [this](LevelName p) {
        const LevelData* pe = Entry(p);
        return pe && pe->completed != 0;
    });
}

LevelName LevelManager::GetHighestUnlockedLevel() const {
    // The map is sorted by enum number, so walking it backwards meets the highest level first. A
    // newly built catalogue gives PreGameLogic, which starts completed.
    for (auto it = _levelData.rbegin(); it != _levelData.rend(); ++it)
        if (it->second.completed == 1) return it->first;
    return LevelName::None;
}

// ---- shape --------------------------------------------------------------------------

LevelName LevelManager::GetNextLevel(LevelName level) const {
    // Follows the enumeration, not the precursors: after Zen comes LevelSelectExpansion, and after
    // Prelude comes LevelSelect.
    const std::vector<LevelName> values = eng::EnumTable<LevelName>::Values();
    auto it = std::find(values.begin(), values.end(), level);
    if (it == values.end() || std::next(it) == values.end()) return LevelName::None;
    return *std::next(it);
}

std::vector<LevelName> LevelManager::GetLevelPrecursors(LevelName level) const {
    const LevelData* e = Entry(level);
    return e ? e->precursors : std::vector<LevelName>{};
}

int LevelManager::GetLevelChapterNumber(LevelName level) const {
    const LevelData* e = Entry(level);
    return e ? e->chapterNumber : -1;
}

bool LevelManager::IsExpansionLevel(LevelName level) const {
    const LevelData* e = Entry(level);
    return e && e->expansion;
}

// ---- secrets ------------------------------------------------------------------------

void LevelManager::InitSecrets(LevelName level, int numSecrets) {
    LevelData* e = Entry(level);
    if (!e) return;
    // Replaces the whole list, so calling this again forgets collected secrets. A negative count
    // becomes an empty list.
    e->secretStates.assign(static_cast<std::size_t>(std::max(0, numSecrets)), 0);
}

int LevelManager::GetLevelSecretsFound(LevelName level) const {
    const LevelData* e = Entry(level);
    // -1 means no such entry, while 0 means a level where nothing has been found.
    if (!e) return -1;
    return static_cast<int>(std::count_if(e->secretStates.begin(), e->secretStates.end(), [](int s) { return s > 0; }));
}

int LevelManager::GetLevelTotalSecrets(LevelName level) const {
    const LevelData* e = Entry(level);
    return e ? static_cast<int>(e->secretStates.size()) : -1;
}

void LevelManager::SetLevelSecretCollected(LevelName level, int secretIdx) {
    LevelData* e = Entry(level);
    if (!e) return;
    if (secretIdx < 0 || secretIdx >= static_cast<int>(e->secretStates.size())) {
        D::Error("LevelManager: " + eng::EnumName(level) + " has no secret " + std::to_string(secretIdx) +
                 "; nothing is collected");
        return;
    }
    e->secretStates[static_cast<std::size_t>(secretIdx)] = 1;
    Save();
}

bool LevelManager::IsLevelSecretCollected(LevelName level, int secretIdx) const {
    const LevelData* e = Entry(level);
    if (!e) return false;
    if (secretIdx < 0 || secretIdx >= static_cast<int>(e->secretStates.size())) {
        D::Error("LevelManager: " + eng::EnumName(level) + " has no secret " + std::to_string(secretIdx));
        return false;
    }
    return e->secretStates[static_cast<std::size_t>(secretIdx)] == 1;
}

// ---- moving -------------------------------------------------------------------------

void LevelManager::LoadLevel(LevelName level) {
    const LevelData* e = Entry(level);
    if (!e) {
        D::Error("LevelManager: cannot load " + eng::EnumName(level) + ", which is no level of the catalogue; staying here");
        return;
    }
    if (RunningTest()) return;
    recordedLoads.push_back(level);
    // Read before any scene is opened, while the active scene is still the one being left.
    const LevelName current = CurrentLevel();
    // Going from LevelSelectExpansion to a windmill remembers the expansion's select; entering a
    // windmill from elsewhere keeps the earlier choice.
    if (IsWindmill(level) && IsLevelSelect(current)) _lastLevelSelect = current;
    // Entering LevelSelect from anywhere but itself leaves the last played level alone.
    if ((level == LevelName::LevelSelect && current == LevelName::LevelSelect) || level != LevelName::LevelSelect) {
        _lastPlayedLevel = level;
        Save();
    }
    // Uses the plain value name, so Prelude is logged as "PlayingLevel_Prelude" without the export
    // suffix.
    Analytics::LogEvent("PlayingLevel_" + e->filename);
    timeKeeper.DidStartLevel();
    // Set before the loading scene opens, because that scene takes its destination from here.
    SceneLoader::nextLevelName = e->sceneFilename;
    if (eng::SceneManager::SceneExists(kLoadingScene)) {
        eng::SceneManager::LoadScene(kLoadingScene);
    } else {
        D::Error("LevelManager: there is no scene \"" + std::string(kLoadingScene) + "\"; opening " + e->sceneFilename +
                 " directly");
        eng::SceneManager::LoadScene(e->sceneFilename);
    }
}

double LevelManager::RoundToNearestMinute(double seconds) {
    // Written as a negation so that NaN, for which every comparison is false, gives 0 along with
    // negative times.
    if (!(seconds > 0)) return 0;
    return std::ceil(seconds / 60.0) * 60.0;
}

void LevelManager::DoTests() const {
    DebugUtils::DebugAssert(GetLevelNameForScene("Prelude") == LevelName::Prelude);
    DebugUtils::DebugAssert(GetLevelNameForScene("Prelude Export") == LevelName::Prelude);
    // Without the space the ending is not the export suffix, so the name is not stripped.
    DebugUtils::DebugAssert(GetLevelNameForScene("PreludeExport") == LevelName::None);
}
