/*
 * Moves a rig with the mouse and publishes its offset from the start. Each drag is measured from
 * the pointer and rig positions recorded at the press, so errors do not build up from frame to
 * frame.
 */
#include "game/props/PanController.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void PanController::Reflect(eng::TypeBuilder<PanController>& t) {
    t.Base<eng::Behaviour>().Field("dragSensitivity", &PanController::dragSensitivity);
}

eng::Vector2 PanController::Settle(eng::Vector2 o) {
    // Doubling, rounding and halving: 0.3 gives 0.5, while the ties 0.25 and 0.75 give 0 and 1.
    return {eng::math::RoundHalfEven(o.x * 2.0f) * 0.5f, eng::math::RoundHalfEven(o.y * 2.0f) * 0.5f};
}

void PanController::Start() { camStartPosition = transform()->position(); }

void PanController::Update() {
    const eng::Vector3 pointer = eng::Input::mousePosition();
    if (eng::Input::GetMouseButtonDown(0)) {
        mouseDragStartPosition = eng::Vector2(pointer.x, pointer.y);
        camDragStartPosition = transform()->position();
    }
    if (eng::Input::GetMouseButton(0)) {
        // The rig moves against the pointer: at 50 pixels a unit, 100 pixels right gives dx = -2,
        // so x falls by 2 and z rises by 2.
        const float dx = (pointer.x - mouseDragStartPosition.x) / -dragSensitivity;
        const float dy = (pointer.y - mouseDragStartPosition.y) / dragSensitivity;
        const eng::Vector3 c0 = camDragStartPosition;
        const eng::Vector3 p(c0.x + dx, c0.y - dy, c0.z - dx);
        transform()->SetPosition(p);
        offset = eng::Vector2(p.x, p.y) - eng::Vector2(camStartPosition.x, camStartPosition.y);
    } else if (eng::Input::GetMouseButtonUp(0)) {
        offset = Settle(offset);
        transform()->SetPosition(camStartPosition + Pan(offset));
    }
}

ENG_REGISTER_TYPE(PanController);
