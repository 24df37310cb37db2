#pragma once
// Turns the Rotatable beside it by a rotating source's turn times gearRatio,
// after the frame's updates, and brackets the source's moves as a
// navigation reconfiguration: opened when the source starts moving, closed
// when it stops.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/movers/NavBracket.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class GearRotator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GearRotator>& t);

    void Enable();
    void Disable() { SetEnabled(false); }

    void Start() override;
    void LateUpdate() override;

    eng::Ref<Rotatable> powerSource;
    float gearRatio = 1.0f;
    eng::Ref<Rotatable> _target;
    float _initialSourceAngle = 0.0f;
    float _initialAngle = 0.0f;
    bool _isMoving = false;

private:
    NavBracket _nav;
};
