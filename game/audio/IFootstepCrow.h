#pragma once
// What the scene audio asks of a crow (whose library sits above it) to let
// only the nearest crow on screen be heard walking.
class AnimationAudioEventController;
namespace eng { class Behaviour; }

class IFootstepCrow {
public:
    virtual ~IFootstepCrow() = default;
    virtual const eng::Behaviour& crowBehaviour() const = 0;
    virtual bool crowOnScreen() const = 0;
    // The controller that posts the crow's footsteps; null when it has none.
    virtual AnimationAudioEventController* footstepController() const = 0;
};
