/*
 * Polls the watched clips and compares the wrapped time of each with the next pair in its list,
 * posting the pair's event when it is due. Start settles the names by which Update looks up the
 * animation states, and each description carries its own cursor and last time from frame to frame.
 * Pairs that are due go through PlayAudioEvent, the same entry that messages use, so muting and
 * suppression hold for both.
 */
#include "game/audio/AnimationAudioEventController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerAction.h"
#include "game/core/D.h"

void EventTimePair::Reflect(eng::TypeBuilder<EventTimePair>& t) {
    t.Field("eventName", &EventTimePair::eventName).Field("frame", &EventTimePair::frame);
}

void AnimationAudioDescription::Reflect(eng::TypeBuilder<AnimationAudioDescription>& t) {
    t.Field("clip", &AnimationAudioDescription::clip)
        .Field("eventPairs", &AnimationAudioDescription::eventPairs)
        .Field("eventIdx", &AnimationAudioDescription::eventIdx)
        .Field("lastNormTime", &AnimationAudioDescription::lastNormTime)
        .Field("name", &AnimationAudioDescription::name);
}

const EventTimePair* AnimationAudioDescription::currentPair() const {
    // Once the whole list has fired, eventIdx is one past the end, so null is the normal answer
    // until the clip wraps or stops, and also the answer for an empty list.
    if (eventIdx < 0 || eventIdx >= static_cast<int>(eventPairs.size())) return nullptr;
    return &eventPairs[static_cast<std::size_t>(eventIdx)];
}

void AnimationAudioEventController::Reflect(eng::TypeBuilder<AnimationAudioEventController>& t) {
    t.Base<eng::Behaviour>()
        .Field("animatedObject", &AnimationAudioEventController::animatedObject)
        .Field("animations", &AnimationAudioEventController::animations)
        .Field("audioInstanceOwner", &AnimationAudioEventController::audioInstanceOwner)
        .Field("muteAudio", &AnimationAudioEventController::muteAudio)
        .Target("MuteAudio", &AnimationAudioEventController::MuteAudio)
        .Target("UnmuteAudio", &AnimationAudioEventController::UnmuteAudio)
        .Message("SuppressAudioEvent", &AnimationAudioEventController::SuppressAudioEvent)
        .Message("UnSuppressAudioEvent", &AnimationAudioEventController::UnSuppressAudioEvent)
        .Message("PlayAudioEvent", &AnimationAudioEventController::PlayAudioEvent);
}
ENG_REGISTER_TYPE(AnimationAudioEventController);

void AnimationAudioEventController::Start() {
    if (!audioInstanceOwner) audioInstanceOwner = gameObject();
    for (AnimationAudioDescription& description : animations) {
        if (description.clip) description.name = description.clip->name;
        else
            D::Error("AnimationAudioEventController: a description has no clip; its events follow the clip named",
                     "\"" + description.name + "\"", this);
    }
}

void AnimationAudioEventController::SuppressAudioEvent(const std::string& eventName) {
    // Suppression is not counted: however often a name is suppressed, one UnSuppressAudioEvent
    // lifts it.
    if (!IsSuppressed(eventName)) _suppressedEvents.push_back(eventName);
}

void AnimationAudioEventController::UnSuppressAudioEvent(const std::string& eventName) {
    std::erase(_suppressedEvents, eventName);
}

bool AnimationAudioEventController::IsSuppressed(const std::string& eventName) const {
    return std::find(_suppressedEvents.begin(), _suppressedEvents.end(), eventName) != _suppressedEvents.end();
}

void AnimationAudioEventController::PlayAudioEvent(const std::string& eventName) {
    // An event dropped here is not kept for later, because Update moves its cursor on whether or
    // not anything was posted.
    if (muteAudio || TriggerAction::FastForward() || IsSuppressed(eventName)) return;
    if (!eng::AudioEvents::HasAudioManager()) return;
    eng::GameObject* owner = audioInstanceOwner.get();
    eng::AudioEvents::Post(eventName, eng::AudioAction::Play, owner ? owner : gameObject());
}

void AnimationAudioEventController::Update() {
    eng::Animation* animation = animatedObject.get();
    // While the object is inactive the cursors stay where they are, unlike those of a clip that
    // has stopped, which are reset below.
    if (!animation || !animation->gameObject()->activeInHierarchy()) return;
    for (AnimationAudioDescription& description : animations) {
        const eng::AnimationState* state = animation->GetState(description.name);
        if (!state || !animation->IsPlaying(description.name)) {
            description.eventIdx = 0;
            // A clip that plays again starts from its beginning, not as a wrap of
            // its last pass (which would fire its first pair a second time).
            description.lastNormTime = 0.0f;
            continue;
        }
        float t = state->normalizedTime();
        // A looping clip counts on past 1, so 2.25 becomes 0.25. Exactly 1 is left alone, which
        // lets a clip at its very end still reach a pair on its last frame.
        if (t > 1.0f) t -= std::floor(t);
        // Both sides are in seconds: frame 12 is 12 / 24 = 0.5, so in a clip of 2 seconds the pair
        // is due once t reaches 0.25.
        if (const EventTimePair* pair = description.currentPair(); pair && pair->time() <= t * state->length()) {
            PlayAudioEvent(pair->eventName);
            ++description.eventIdx;
        }
        // Time that has gone backwards means the clip wrapped. The old cursor has already been
        // tested against the new time by now, and the list is read from its start on the next
        // frame.
        if (t < description.lastNormTime) description.eventIdx = 0;
        description.lastNormTime = t;
    }
}
