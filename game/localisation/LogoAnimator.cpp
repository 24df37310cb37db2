/*
 * Shows the logo variant for the current language and drives its clips in two steps. Start and
 * each language change rebuild the list of shown animations and freeze them at time 0;
 * DoLogoAnimation then lets the same list run. A language change during playback therefore rewinds
 * the logo and holds it until DoLogoAnimation is called again.
 */
#include "game/localisation/LogoAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/localisation/LocalisationManager.h"
#include "game/localisation/LogoSelector.h"

void LogoAnimator::Reflect(eng::TypeBuilder<LogoAnimator>& t) {
    t.Base<eng::Behaviour>()
        .Field("logoAnimationString", &LogoAnimator::logoAnimationString)
        .Field("logoPieces", &LogoAnimator::logoPieces)
        .Target("DoLogoAnimation", &LogoAnimator::DoLogoAnimation);
}

void LogoAnimator::Start() {
    for (std::size_t i = 0; i < logoPieces.size(); ++i)
        if (!logoPieces[i]) D::Error("LogoAnimator on", objectName(), ": logo piece", static_cast<int>(i), "is not set", this);
    LocalisationManager& manager = LocalisationManager::Instance();
    // Adding a receiver does not call it, so the current language is applied by hand below. Naming
    // this component as owner ends the calls once it is destroyed.
    manager.onLanguageChanged().Add(this, [this](DeviceLanguage language) { OnLanguageChanged(language); });
    OnLanguageChanged(manager.currentLanguage());
}

void LogoAnimator::OnLanguageChanged(DeviceLanguage language) {
    _logoAnimations.clear();
    const std::string wanted = LogoSelector::VariantName(language);
    for (const auto& piece : logoPieces) {
        eng::Transform* t = piece.get();
        if (!t) continue;
        for (eng::Animation* animation : t->gameObject()->GetComponentsInChildren<eng::Animation>(true)) {
            eng::GameObject* go = animation->gameObject();
            const bool shown = go->name() == wanted;
            go->SetActive(shown);
            if (shown) _logoAnimations.emplace_back(animation);
        }
    }
    PoseClips(0.0f, true);
}

// Without a rewind the clips go on from where they are, so a second call does not restart them.
void LogoAnimator::DoLogoAnimation() { PoseClips(1.0f, false); }

void LogoAnimator::PoseClips(float speed, bool rewind) {
    for (const auto& entry : _logoAnimations) {
        eng::Animation* animation = entry.get();
        // A listed component may have been destroyed since the list was built, and one without a
        // clip state of that name is left alone.
        if (!animation) continue;
        eng::AnimationState* state = animation->GetState(logoAnimationString);
        if (!state) continue;
        state->SetEnabled(true);
        state->SetWeight(1.0f);
        if (rewind) state->SetTime(0.0f);
        state->SetSpeed(speed);
    }
}

ENG_REGISTER_TYPE(LogoAnimator);
