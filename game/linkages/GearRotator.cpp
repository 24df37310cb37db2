/*
 * Stores a pair of reference angles in Enable and in each late update places its own Rotatable
 * relative to them, so no error builds up from frame to frame.
 */
#include "game/linkages/GearRotator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/pieces/Rotatable.h"

void GearRotator::Reflect(eng::TypeBuilder<GearRotator>& t) {
    t.Base<eng::Behaviour>()
        .Field("powerSource", &GearRotator::powerSource)
        .Field("gearRatio", &GearRotator::gearRatio)
        .Field("_initialSourceAngle", &GearRotator::_initialSourceAngle)
        .Field("_initialAngle", &GearRotator::_initialAngle)
        .Field("_isMoving", &GearRotator::_isMoving)
        .Target("Enable", &GearRotator::Enable)
        .Target("Disable", &GearRotator::Disable);
}

void GearRotator::Start() {
    _target = gameObject()->GetComponent<Rotatable>();
    Enable();
}

// Both references are taken afresh, so the gear resumes from where it stands instead of jumping by
// what the source turned while it was disabled.
void GearRotator::Enable() {
    SetEnabled(true);
    if (Rotatable* source = powerSource.get()) _initialSourceAngle = source->currentAngle();
    if (!_target) _target = gameObject()->GetComponent<Rotatable>();
    if (Rotatable* own = _target.get()) _initialAngle = own->currentAngle();
}

void GearRotator::LateUpdate() {
    Rotatable* source = powerSource.get();
    if (!source) return;
    // With gearRatio -0.5, a source turned from 10 to 50 takes an own angle of 90 to 70.
    if (Rotatable* own = _target.get())
        own->SetCurrentAngle(_initialAngle + (source->currentAngle() - _initialSourceAngle) * gearRatio);
    bool moving = source->dragging() || source->snapping();
    // Acts only on a change, so Open and Close alternate.
    if (moving == _isMoving) return;
    _isMoving = moving;
    if (moving) _nav.Open(gameObject());
    else _nav.Close();
}

ENG_REGISTER_TYPE(GearRotator);
