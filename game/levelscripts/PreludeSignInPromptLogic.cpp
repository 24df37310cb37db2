/*
 * Polls the platform's sign-in state each frame while _startedSignInProcess is set, mirrors it on
 * the button's label and fires the completion sequence once on success. Leaving the level is a
 * separate path: an action target that does not look at the sign-in state.
 */
#include "game/levelscripts/PreludeSignInPromptLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/core/D.h"
#include "game/services/GamePGSHandler.h"
#include "game/signin/CloudSave.h"
#include "game/ui/UIText.h"

void PreludeSignInPromptLogic::Reflect(eng::TypeBuilder<PreludeSignInPromptLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("_signInPromptSequence", &PreludeSignInPromptLogic::_signInPromptSequence)
        .Field("_signInCompleteSequence", &PreludeSignInPromptLogic::_signInCompleteSequence)
        .Field("_leaveLevelSequence", &PreludeSignInPromptLogic::_leaveLevelSequence)
        .Field("_signInHandler", &PreludeSignInPromptLogic::_signInHandler)
        .Field("_signInButtonText", &PreludeSignInPromptLogic::_signInButtonText)
        .Field("_startedSignInProcess", &PreludeSignInPromptLogic::_startedSignInProcess)
        .Target("OnCompleteButtonPressed", &PreludeSignInPromptLogic::OnCompleteButtonPressed);
}

void PreludeSignInPromptLogic::OnCompleteButtonPressed() {
    // Without this sequence the press is only reported, and the player stays in the level.
    if (!_leaveLevelSequence) {
        D::Error("PreludeSignInPromptLogic has no _leaveLevelSequence; the level is not left", gameObject());
        return;
    }
    _leaveLevelSequence->TriggerActions();
}

void PreludeSignInPromptLogic::Update() {
    if (!_startedSignInProcess) return;
    using Status = GamePGSHandler::AuthenticationStatus;
    switch (GamePGSHandler::authenticationStatus()) {
    case Status::Pending:
        if (_signInButtonText) _signInButtonText->SetText("$(gplus_signin_pending)");
        break;
    // The flag stays set here, so polling goes on and a later SignedIn is still picked up.
    case Status::SignedOut:
        if (_signInButtonText) _signInButtonText->SetText("$(gplus_signin)");
        break;
    case Status::SignedIn:
        // Cleared so that the next Update returns early; otherwise the completion sequence would
        // be triggered again on every frame spent signed in.
        _startedSignInProcess = false;
        if (_signInCompleteSequence) _signInCompleteSequence->TriggerActions();
        break;
    }
}

ENG_REGISTER_TYPE(PreludeSignInPromptLogic);
