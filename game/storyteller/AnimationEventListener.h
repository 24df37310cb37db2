#pragma once
// Ties clips of its own clip player to clips of another: each of its event
// clips plays exactly while any of its paired clips plays on the watched one.
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"

namespace eng { class Animation; template <class T> class TypeBuilder; }

struct AnimationEventPair {
    eng::Asset<eng::AnimationClip> eventClip;                    // on the own player, by name
    std::vector<eng::Asset<eng::AnimationClip>> animationClips;  // on the watched player, by name
    static void Reflect(eng::TypeBuilder<AnimationEventPair>& t);
};

class AnimationEventListener : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnimationEventListener>& t);

    eng::Ref<eng::Animation> animatedObject;
    std::vector<AnimationEventPair> eventList;
    eng::Ref<eng::Animation> _animation;

    // Hooks for clip events; they do nothing.
    void TestEvent(const std::string&) {}
    void TestEvent2(const std::string&) {}

    void Start() override;
    void Update() override;
};
