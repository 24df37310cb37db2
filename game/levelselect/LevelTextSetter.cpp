/*
 * Builds localisation keys from a level's chapter number and lower-case name and hands them to the
 * title texts. Expansion levels use their own pair of texts and return early; other levels use the
 * chapter, name and subtitle texts. Start does this for the current level, and other code can call
 * SetTextForLevel for a selected one.
 */
#include "game/levelselect/LevelTextSetter.h"

#include <cctype>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/levels/LevelManager.h"
#include "game/ui/UIText.h"

namespace {
// Texts that are unset or inactive in the hierarchy are skipped, so one activated later needs
// another SetTextForLevel call.
bool Shown(const eng::Ref<UIText>& text) { return text && text->gameObject()->activeInHierarchy(); }
}

void LevelTextSetter::Reflect(eng::TypeBuilder<LevelTextSetter>& t) {
    t.Base<eng::Behaviour>()
        .Field("chapterTitle", &LevelTextSetter::chapterTitle)
        .Field("levelName", &LevelTextSetter::levelName)
        .Field("levelSubTitle", &LevelTextSetter::levelSubTitle)
        .Field("expansionChapterTitle", &LevelTextSetter::expansionChapterTitle)
        .Field("expansionLevelName", &LevelTextSetter::expansionLevelName);
}

std::string LevelTextSetter::LevelKeyName(LevelName level) {
    std::string name = LevelManager::Instance().GetLevelName(level);
    // The cast to unsigned char is required, as std::tower is undefined for negative char values
    // other than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void LevelTextSetter::SetTextForLevel(LevelName level) {
    const LevelManager& levels = LevelManager::Instance();
    const std::string n = std::to_string(levels.GetLevelChapterNumber(level));
    const std::string name = LevelKeyName(level);
    if (levels.IsExpansionLevel(level)) {
        if (expansionChapterTitle) expansionChapterTitle->SetText("$(exp" + n + "_title)");
        if (expansionLevelName) expansionLevelName->SetText("$(level_" + name + "_name)");
        return;
    }
    // Chapter 0 has no title key, so the text is emptied; chapter 3 gives "$(ch3_title)".
    if (Shown(chapterTitle)) chapterTitle->SetText(n == "0" ? std::string() : "$(ch" + n + "_title)");
    if (Shown(levelName)) levelName->SetText("$(level_" + name + "_name)");
    if (Shown(levelSubTitle)) levelSubTitle->SetText("$(level_" + name + "_subtitle)");
}

void LevelTextSetter::Start() {
    const LevelName current = LevelManager::CurrentLevel();
    if (current != LevelName::None) SetTextForLevel(current);
}

ENG_REGISTER_TYPE(LevelTextSetter);
