#pragma once
// A crow.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/audio/IFootstepCrow.h"
#include "game/scene/IOnScreenReceiver.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: the on-screen flag that the scene root writes every frame (true
// when the crow awakes), the idle switch, the controller of its footsteps
// and a reset to where the crow stood when it started; the crow's walking
// comes later.
class AIController : public eng::Behaviour, public IOnScreenReceiver, public IFootstepCrow {
public:
    static void Reflect(eng::TypeBuilder<AIController>& t);

    void Awake() override { isOnScreen = true; }
    void Start() override;

    // Puts the crow back where it started.
    void ResetToStart();

    void SetOnScreen(bool onScreen) override { isOnScreen = onScreen; }

    const eng::Behaviour& crowBehaviour() const override { return *this; }
    bool crowOnScreen() const override { return isOnScreen; }
    AnimationAudioEventController* footstepController() const override { return audioEventController.get(); }

    bool isOnScreen = true;
    // While set the crow stays idle and does not patrol.
    bool ForceIdle = false;
    // Posts the crow's footsteps at the frames of its walk clips.
    eng::Ref<AnimationAudioEventController> audioEventController;

private:
    eng::Vector3 _startPosition{0.0f};
};
