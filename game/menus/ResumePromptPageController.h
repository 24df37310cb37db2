#pragma once
// The prompt shown when a level has stored progress: "start again" clears
// that progress so the level opens from its beginning.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UIText;

class ResumePromptPageController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ResumePromptPageController>& t);

    eng::Ref<UIText> chapterNameLabel;

    void ResetProgress();
};
