#include "game/pieces/Rotator.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/pieces/Rotatable.h"

void Rotator::Reflect(eng::TypeBuilder<Rotator>& t) { t.Base<Dragger>().Field("target", &Rotator::target); }

void Rotator::Start() {
    if (!target) target = gameObject()->GetComponent<Rotatable>();
    // A handle is expected to have a piece. The check is a development aid:
    // a release build says nothing, and either way the handle turns nothing.
    if (!target && eng::Application::isDevelopmentBuild())
        D::Error("Assertion failed: the Rotator on", gameObject()->name(), "has no Rotatable to turn", gameObject());
}

eng::GameObject* Rotator::targetObject() { return target ? target->gameObject() : nullptr; }

float Rotator::currentAngle() const { return target ? target->currentAngle() : 0.0f; }

void Rotator::StartDrag(eng::Vector3 position) { Dragger::StartDrag(position); }

void Rotator::Snap() {
    Dragger::Snap();
    // The piece itself, once more: a second snap does nothing, so this only
    // matters when the target object's first Draggable is another one.
    if (Rotatable* piece = target.get()) piece->Snap();
}

void Rotator::EndSnapping() { Dragger::EndSnapping(); }

void Rotator::RotatorUpdate() {
    if (Rotatable* piece = target.get()) _snapping = piece->snapping();
}

ENG_REGISTER_TYPE(Rotator);
