#pragma once
// Fills a level's chapter title, name and subtitle texts with string-table keys.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/levelnames/LevelName.h"

namespace eng { template <class T> class TypeBuilder; }
class UIText;

class LevelTextSetter : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelTextSetter>& t);

    eng::Ref<UIText> chapterTitle;
    eng::Ref<UIText> levelName;
    eng::Ref<UIText> levelSubTitle;
    eng::Ref<UIText> expansionChapterTitle;
    eng::Ref<UIText> expansionLevelName;

    // The key stem of a level: its value name in lower case ("griprotate").
    static std::string LevelKeyName(LevelName level);
    void SetTextForLevel(LevelName level);

    void Start() override;
};
