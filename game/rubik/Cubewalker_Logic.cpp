/*
 * Moves a cube between three rotators. Each frame Update looks for the first one turning, in the
 * order X, Y, Z, makes it the cube's parent and switches off the other axes' handles; with none
 * turning, all handles come back on. The cube stays under the last rotator that turned.
 */
#include "game/rubik/Cubewalker_Logic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/pieces/Rotatable.h"
#include "game/pieces/RotatorHandle.h"

void Cubewalker_Logic::Reflect(eng::TypeBuilder<Cubewalker_Logic>& t) {
    t.Base<eng::Behaviour>()
        .Field("rotatorX", &Cubewalker_Logic::rotatorX)
        .Field("rotatorY", &Cubewalker_Logic::rotatorY)
        .Field("rotatorZ", &Cubewalker_Logic::rotatorZ)
        .Field("masterCube", &Cubewalker_Logic::masterCube)
        .Field("handleSetX", &Cubewalker_Logic::handleSetX)
        .Field("handleSetY", &Cubewalker_Logic::handleSetY)
        .Field("handleSetZ", &Cubewalker_Logic::handleSetZ);
}

void Cubewalker_Logic::ToggleHandleSet(const std::vector<eng::Ref<RotatorHandle>>& handleSet, bool enabled) {
    for (const auto& handle : handleSet)
        if (handle) handle->isEnabled = enabled;
}

// For example, 100 / 45 is about 2.2, which rounds to 2 and gives 90; 22.5 / 45 is exactly 0.5,
// which goes to the even 0.
eng::Vector3 Cubewalker_Logic::GridAngles(eng::Vector3 euler) { return 45.0f * eng::math::RoundHalfEven(euler / 45.0f); }

void Cubewalker_Logic::Snap() {
    if (masterCube) masterCube->SetLocalEulerAngles(GridAngles(masterCube->localEulerAngles()));
}

void Cubewalker_Logic::Update() {
    if (!masterCube) {
        // Update comes back here every frame, so the flag keeps the error to one log entry.
        if (!_reported) D::Error("Cubewalker_Logic on \"" + gameObject()->name() + "\" has no master cube");
        _reported = true;
        return;
    }
    const std::vector<eng::Ref<RotatorHandle>>* sets[] = {&handleSetX, &handleSetY, &handleSetZ};
    Rotatable* rotators[] = {rotatorX.get(), rotatorY.get(), rotatorZ.get()};
    for (int axis = 0; axis < 3; ++axis) {
        Rotatable* turning = rotators[axis];
        // A missing rotator counts as one at rest.
        if (!turning || turning->isStationary()) continue;
        for (int other = 0; other < 3; ++other)
            if (other != axis) ToggleHandleSet(*sets[other], false);
        masterCube->SetParent(turning->transform(), true);
        // The snap works on angles relative to the parent, so it has to follow the change of
        // parent.
        Snap();
        return;
    }
    for (int axis = 0; axis < 3; ++axis) ToggleHandleSet(*sets[axis], true);
    Snap();
}

ENG_REGISTER_TYPE(Cubewalker_Logic);
