#pragma once
// The storyteller's text page: one screen of its story at a time, paged by
// the page's button through level data.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/UIText.h"

namespace eng { template <class T> class TypeBuilder; }
class Storyteller;
class TriggerableActionSequence;

class StorytellerContent : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<StorytellerContent>& t);

    std::vector<std::string> screenTexts;
    // The UI text that shows a screen; it takes the text through its "SetText" message.
    eng::Ref<UIText> uiText;
    int _currentTextIdx = 0;
    bool setOnStartUp = false;
    eng::Ref<TriggerableActionSequence> nextSequence;
    eng::Ref<TriggerableActionSequence> exitSequence;
    eng::Ref<Storyteller> _storyteller;

    // ---- action targets ----
    void UseFirstText();
    // Pages on; on the last text it stays there.
    void UseNextText();
    // The next page's sequence while another text follows, else the exit's.
    void ButtonPressed();

    void DoUseFirstText();

    void Start() override;

private:
    void Show(int index);
};
