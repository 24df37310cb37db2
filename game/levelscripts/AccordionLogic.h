#pragma once
// Lets the slider move only while the heroine stands still inside the zone;
// a drag in progress is cancelled as soon as she walks or leaves.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AxisDragger;
class CharacterLocomotion;
class Draggable;

class AccordionLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AccordionLogic>& t);

    eng::Ref<AxisDragger> dragger;

    // ---- action targets ----
    void EnterTriggerZone() { _triggerEntered = true; }
    void ExitTriggerZone() { _triggerEntered = false; }

    void Start() override;
    void LateUpdate() override;

private:
    eng::Ref<Draggable> _draggable;
    eng::Ref<CharacterLocomotion> _player;
    bool _triggerEntered = false;
};
