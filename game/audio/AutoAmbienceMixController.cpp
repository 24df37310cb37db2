/*
 * Start sorts the listeners at or below this object into one ambience event and a list of stings.
 * Update polls those stings on the scene root and sets a smoother's target from them, then sends
 * the smoothed value to the ambience event as "Ducking" when it has changed.
 */
#include "game/audio/AutoAmbienceMixController.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioEventListener.h"
#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/scene/GameScene.h"

void AutoAmbienceMixController::Reflect(eng::TypeBuilder<AutoAmbienceMixController>& t) {
    t.Base<eng::Behaviour>().Field("duckingCooldown", &AutoAmbienceMixController::duckingCooldown);
}

void AutoAmbienceMixController::Start() {
    _smoother = ValueSmoother{};
    _smoother.easeUpTime = 0.25f;
    _smoother.easeDownTime = 1.0f;
    for (eng::AudioEventListener* listener : gameObject()->GetComponentsInChildren<eng::AudioEventListener>()) {
        // Matching uses a lower-case copy, while the stored name keeps its own spelling for the
        // audio calls.
        std::string lower = listener->eventName;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("/amb/") != std::string::npos) _ambienceEvent = listener->eventName; // the last one wins
        else if (lower.find("sting/") != std::string::npos) _stingEvents.push_back(listener->eventName);
    }
    if (GameScene* root = GameScene::instance()) _root = root->gameObject();
    if (eng::AudioEvents::HasAudioManager()) eng::SetEventParameter(_ambienceEvent, "Ducking", 0.0f, _root.get());
}

void AutoAmbienceMixController::Update() {
    const bool manager = eng::AudioEvents::HasAudioManager();
    const bool active = manager && std::any_of(_stingEvents.begin(), _stingEvents.end(), [&](const std::string& e) {
                            return eng::AudioEvents::IsActive(e, _root.get());
                        });
    const float now = eng::Time::time();
    // Only the change from silent to playing counts, so a long sting, or a second one overlapping
    // the first, does not restart the cooldown.
    if (active && !_stingActive) {
        _smoother.target = kDuckedLevel;
        _startTime = now;
    }
    // With the default cooldown, a sting that starts at 10 seconds holds the target up until the
    // time passes 12.5.
    if (now - _startTime > duckingCooldown) _smoother.target = 0.0f;
    _stingActive = active;
    const float before = _smoother.smoothedValue();
    // The smoother advances without an audio manager too; just the sending is skipped.
    const float after = _smoother.Advance();
    if (after != before && manager) eng::SetEventParameter(_ambienceEvent, "Ducking", after, _root.get());
}

ENG_REGISTER_TYPE(AutoAmbienceMixController);
