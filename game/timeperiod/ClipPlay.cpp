/*
 * Starts named clips by setting the state's time and speed before playing it, so a negative speed
 * with fromEnd runs a clip backwards. With a null player each function does nothing or returns an
 * empty or false result.
 */
#include "game/timeperiod/ClipPlay.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"

namespace timeperiod {

void PlayClip(eng::Animation* anim, std::string_view clip, float speed, bool fromEnd) {
    if (!anim) return;
    eng::AnimationState* state = anim->GetState(clip);
    if (!state) {
        anim->Play(clip);  // logs the missing clip
        return;
    }
    // A backward run starts at the clip's length, since a negative speed has nothing to play from
    // time 0.
    state->SetTime(fromEnd ? state->length() : 0.0f);
    state->SetSpeed(speed);
    anim->Play(clip);
}

void SetClipSpeed(eng::Animation* anim, std::string_view clip, float speed) {
    if (eng::AnimationState* state = anim ? anim->GetState(clip) : nullptr) state->SetSpeed(speed);
}

bool ClipPlaying(const eng::Animation* anim, std::string_view clip) { return anim && anim->IsPlaying(clip); }

std::string DefaultClip(const eng::Animation* anim) {
    if (!anim) return {};
    // Clips are compared by pointer, but the state's name is returned because GetState and Play
    // look clips up by name.
    for (const eng::AnimationState& state : *anim)
        if (anim->clip && state.clip() == anim->clip.get()) return state.name();
    return {};
}

} // namespace timeperiod
