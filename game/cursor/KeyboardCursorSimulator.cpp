/*
 * Turns held arrow keys into steps of the neighbouring UICursorSimulator's target and the space
 * bar's edges into its press and release, doing nothing while Start has found no such component.
 */
#include "game/cursor/KeyboardCursorSimulator.h"

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Reflect.h"
#include "game/cursor/UICursorSimulator.h"

void KeyboardCursorSimulator::Reflect(eng::TypeBuilder<KeyboardCursorSimulator>& t) { t.Base<eng::Behaviour>(); }

void KeyboardCursorSimulator::Start() { _simulator = GetComponent<UICursorSimulator>(); }

void KeyboardCursorSimulator::Update() {
    UICursorSimulator* sim = _simulator.get();
    if (!sim) return;
    struct Arrow { eng::KeyCode key; eng::Vector2 direction; };
    for (const Arrow& a : {Arrow{eng::KeyCode::UpArrow, {0, 1}}, Arrow{eng::KeyCode::DownArrow, {0, -1}},
                           Arrow{eng::KeyCode::LeftArrow, {-1, 0}}, Arrow{eng::KeyCode::RightArrow, {1, 0}}}) {
        // Keys act independently: up and right together give a diagonal step about 1.41 times as
        // long as a single one.
        if (eng::Input::GetKey(a.key)) sim->MoveTarget(a.direction);
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::Space)) sim->SimulateDown();
    if (eng::Input::GetKeyUp(eng::KeyCode::Space)) sim->SimulateUp();
}

ENG_REGISTER_TYPE(KeyboardCursorSimulator);
