/*
 * Keeps the index of the current story screen and writes that screen's text to the UI. Paging and
 * button handling are separate: ButtonPressed only picks a sequence to trigger, and the index
 * moves when UseFirstText or UseNextText is called.
 */
#include "game/storyteller/StorytellerContent.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/storyteller/Storyteller.h"

void StorytellerContent::Reflect(eng::TypeBuilder<StorytellerContent>& t) {
    t.Base<eng::Behaviour>()
        .Field("screenTexts", &StorytellerContent::screenTexts)
        .Field("uiText", &StorytellerContent::uiText)
        .Field("_currentTextIdx", &StorytellerContent::_currentTextIdx)
        .Field("setOnStartUp", &StorytellerContent::setOnStartUp)
        .Field("nextSequence", &StorytellerContent::nextSequence)
        .Field("exitSequence", &StorytellerContent::exitSequence)
        .Target("UseFirstText", &StorytellerContent::UseFirstText)
        .Target("UseNextText", &StorytellerContent::UseNextText)
        .Target("ButtonPressed", &StorytellerContent::ButtonPressed);
}

void StorytellerContent::Start() {
    if (setOnStartUp) DoUseFirstText();
    _storyteller = eng::FindObjectOfType<Storyteller>();
}

void StorytellerContent::Show(int index) {
    // An index outside the list leaves the displayed text as it is, which also covers an empty
    // list when the first text is asked for.
    if (index < 0 || index >= static_cast<int>(screenTexts.size())) return;
    if (UIText* text = uiText.get()) text->SetText(screenTexts[static_cast<std::size_t>(index)]);
}

void StorytellerContent::UseFirstText() { DoUseFirstText(); }

void StorytellerContent::DoUseFirstText() {
    _currentTextIdx = 0;
    Show(0);
}

void StorytellerContent::UseNextText() {
    // With three texts, index 1 moves on to 2, and at index 2 the test 3 >= 3 returns without
    // showing the text again.
    if (_currentTextIdx + 1 >= static_cast<int>(screenTexts.size())) return;
    ++_currentTextIdx;
    Show(_currentTextIdx);
}

void StorytellerContent::ButtonPressed() {
    // The same bound as in UseNextText, so the exit sequence is chosen exactly when paging on
    // would do nothing. A single text or an empty list goes straight to the exit.
    const bool more = _currentTextIdx + 1 < static_cast<int>(screenTexts.size());
    if (TriggerableActionSequence* next = (more ? nextSequence : exitSequence).get()) next->TriggerActions();
}

ENG_REGISTER_TYPE(StorytellerContent);
