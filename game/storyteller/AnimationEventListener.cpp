/*
 * Polls the watched clip player every frame and brings this object's own player into line with it.
 * Start fetches the own player, and Update compares each pair's wanted state with the actual one
 * and acts only on a difference.
 */
#include "game/storyteller/AnimationEventListener.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

void AnimationEventPair::Reflect(eng::TypeBuilder<AnimationEventPair>& t) {
    t.Field("eventClip", &AnimationEventPair::eventClip).Field("animationClips", &AnimationEventPair::animationClips);
}

void AnimationEventListener::Reflect(eng::TypeBuilder<AnimationEventListener>& t) {
    t.Base<eng::Behaviour>()
        .Field("animatedObject", &AnimationEventListener::animatedObject)
        .Field("eventList", &AnimationEventListener::eventList)
        .Message("TestEvent", &AnimationEventListener::TestEvent)
        .Message("TestEvent2", &AnimationEventListener::TestEvent2);
}

void AnimationEventListener::Start() { _animation = GetComponent<eng::Animation>(); }

void AnimationEventListener::Update() {
    eng::Animation* watched = animatedObject.get();
    eng::Animation* own = _animation.get();
    // While the watched object is inactive nothing is started or stopped, so the own clips stay as
    // they were.
    if (!watched || !own || !watched->gameObject()->activeInHierarchy()) return;
    for (const AnimationEventPair& pair : eventList) {
        if (!pair.eventClip) continue;
        // An empty list, or one with only null clips, gives false, which stops the event clip.
        const bool any = std::any_of(pair.animationClips.begin(), pair.animationClips.end(), [&](const auto& clip) {
            return clip && watched->IsPlaying(clip->name);
        });
        const std::string& name = pair.eventClip->name;
        // Skipping a matching state keeps a running clip from being restarted every frame. An
        // event clip that ends while a paired clip still plays is started again.
        if (own->IsPlaying(name) == any) continue;
        if (any) own->Play(name);
        else own->Stop(name);
    }
}

ENG_REGISTER_TYPE(AnimationEventListener);
