#pragma once
// The first level's games-service prompt: its complete button leaves the
// level. The sign-in follow-up runs only while a sign-in started here is
// under way, and nothing in this edition starts one.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class CloudSave;
class TriggerableActionSequence;
class UIText;

class PreludeSignInPromptLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PreludeSignInPromptLogic>& t);

    eng::Ref<TriggerableActionSequence> _signInPromptSequence;
    eng::Ref<TriggerableActionSequence> _signInCompleteSequence;
    eng::Ref<TriggerableActionSequence> _leaveLevelSequence;
    eng::Ref<CloudSave> _signInHandler;
    eng::Ref<UIText> _signInButtonText;
    bool _startedSignInProcess = false;

    // ---- action target ----
    void OnCompleteButtonPressed();

    void Update() override;
};
