#pragma once
// Shows toggle set 0 below 90 degrees of the fresco's turn, set 1 below 360,
// set 2 from a full turn on.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AutoRotator;
class Rotatable;
class ToggleController;

class FrescoLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FrescoLogic>& t);
    static int SetForAngle(float angle);

    eng::Ref<Rotatable> frescoRotator;
    eng::Ref<ToggleController> toggleController;
    eng::Ref<AutoRotator> startPositionAutoRotator; // for the scene's sequences
    int revealAmount = 0;                           // for the scene's sequences

    void Update() override;
};
