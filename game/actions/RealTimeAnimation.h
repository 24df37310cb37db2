#pragma once
// Plays a clip on the object's Animation by real (unscaled) time, so UI
// animations run while the game's time scale is 0.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"

namespace eng { template <class T> class TypeBuilder; }

class RealTimeAnimation : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RealTimeAnimation>& t);

    // The clip to play (set by the caller before Play).
    eng::Asset<eng::AnimationClip> animationClip;

    // Makes animationClip the Animation's clip and plays it from real time
    // now; nothing without an Animation on the object.
    void Play();
    // From Play until the clip has reached its end.
    bool isPlaying() const { return _isPlaying; }

    void Start() override;
    void Update() override;

private:
    void Finish();

    double _lastRealtimeSinceStartup = 0;
    float _deltaTime = 0;
    bool _isPlaying = false;
    float _accumulatedTime = 0;
    std::string _animationState; // the name of the clip's state in the Animation
    float _stateSpeed = 1;        // the state's own speed, given back at the end
    eng::Ref<eng::Animation> _animation;
};
