#pragma once
// Action targets that make a character face this object and play a named
// custom clip, at once or after its current looping clip ends.
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class Transform;
template <class T> class TypeBuilder;
}
class BaseLocomotion;

class CustomAnimTarget : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CustomAnimTarget>& t);

    std::string animName;
    // The walker does not hold its brush position while the clip plays.
    bool ignoreNav = false;
    // Cross-fade into the clip instead of playing it at once.
    bool doBlend = false;
    // The heroine when unset.
    eng::Ref<BaseLocomotion> character;
    bool faceTarget = true;
    bool detachHat = true;
    eng::Ref<eng::Transform> dropShadowPosition;
    // Normalised time at which the clip starts.
    float startNormalizeTime = 0.0f;

    // ---- action targets ----
    void FaceHere();
    void StartAnimation();
    // Requests the clip, then waits while it plays.
    eng::Routine RunAnimation();
    // Waits out the rest of the running loop (one frame early), then as RunAnimation.
    eng::Routine RunAnimationAfterLoop();

    void Start() override { EnsureCharacter(); }

private:
    void EnsureCharacter();
};
