#pragma once
// Drives the UICursorSimulator on the same object from the keyboard: the
// arrow keys move the pointer, the space bar presses and releases.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class UICursorSimulator;

class KeyboardCursorSimulator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<KeyboardCursorSimulator>& t);

    void Start() override;
    void Update() override;

    eng::Ref<UICursorSimulator> _simulator;
    eng::Vector2 _cursorInput{0.0f};
};
