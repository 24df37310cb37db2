#include "game/levels/LevelManager.h"

#include <memory>

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/SceneManager.h"

namespace {

std::unique_ptr<LevelManager>& Slot() {
    static std::unique_ptr<LevelManager> instance;
    return instance;
}

constexpr std::string_view kExportSuffix = " Export";

bool IsLevelSelect(LevelName level) { return level == LevelName::LevelSelect || level == LevelName::LevelSelectExpansion; }
bool IsWindmill(LevelName level) { return level == LevelName::Windmill || level == LevelName::Windmill_blue; }

// The levels whose scenes carry the " Export" suffix.
bool HasExportScene(LevelName level) {
    const int v = static_cast<int>(level);
    return level == LevelName::Prelude || (v >= static_cast<int>(LevelName::Intro) && v <= static_cast<int>(LevelName::Zen)) ||
           (v >= static_cast<int>(LevelName::Volcano) && v <= static_cast<int>(LevelName::Rebuild)) || IsWindmill(level);
}

bool IsExpansionEntry(LevelName level) {
    const int v = static_cast<int>(level);
    return level == LevelName::LevelSelectExpansion ||
           (v >= static_cast<int>(LevelName::Volcano) && v <= static_cast<int>(LevelName::Rebuild));
}

} // namespace

LevelManager& LevelManager::Instance() {
    static const eng::ResetRegistration reset(100, [] {
        Slot().reset();
        _lastLevelSelect = LevelName::LevelSelect;
    });
    if (!Slot()) Slot().reset(new LevelManager());
    return *Slot();
}

LevelManager::LevelManager() {
    for (LevelName level : eng::EnumTable<LevelName>::Values()) {
        if (level == LevelName::None) continue;
        LevelData& data = _levelData[level];
        data.filename = eng::EnumName(level);
        data.sceneFilename = data.filename + (HasExportScene(level) ? std::string(kExportSuffix) : std::string());
        data.expansion = IsExpansionEntry(level);
        data.completed = level == LevelName::PreGameLogic ? 1 : 0;
    }
}

LevelName LevelManager::CurrentLevel() { return GetLevelNameForScene(eng::SceneManager::ActiveSceneName()); }

LevelName LevelManager::GetLevelNameForScene(std::string_view sceneName) {
    if (auto exact = eng::EnumParse<LevelName>(sceneName)) return *exact;
    if (sceneName.size() < kExportSuffix.size() || !sceneName.ends_with(kExportSuffix)) return LevelName::None;
    std::string stripped(sceneName);
    for (auto at = stripped.find(kExportSuffix); at != std::string::npos; at = stripped.find(kExportSuffix))
        stripped.erase(at, kExportSuffix.size());
    return eng::EnumParse<LevelName>(stripped).value_or(LevelName::None);
}

LevelName LevelManager::lastLevelSelect() {
    return _lastLevelSelect == LevelName::LevelSelectExpansion ? LevelName::LevelSelectExpansion : LevelName::LevelSelect;
}

std::string LevelManager::GetLevelName(LevelName level) const { return eng::EnumName(level); }

std::string LevelManager::GetSceneName(LevelName level) const {
    auto it = _levelData.find(level);
    return it == _levelData.end() ? std::string() : it->second.sceneFilename;
}

bool LevelManager::IsExpansionLevel(LevelName level) const {
    auto it = _levelData.find(level);
    return it != _levelData.end() && it->second.expansion;
}

bool LevelManager::IsLevelCompleted(LevelName level) const {
    auto it = _levelData.find(level);
    return it != _levelData.end() && it->second.completed == 1;
}

void LevelManager::LoadLevel(LevelName level) {
    if (IsWindmill(level)) {
        LevelName current = CurrentLevel();
        if (IsLevelSelect(current)) _lastLevelSelect = current;
    }
    recordedLoads.push_back(level);
}

void LevelManager::SetLevelCompleted(LevelName level) {
    recordedCompletions.push_back(level);
    showLevelComplete = true;
    showEnding = level == LevelName::Zen;
    auto it = _levelData.find(level);
    if (it != _levelData.end()) it->second.completed = 1;
}
