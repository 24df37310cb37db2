#pragma once
// Two orientations of one object: one to edit the level in, one to play it in.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class RotationDebug : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RotationDebug>& t);

    eng::Vector3 eulerAnglesInEditor{0.0f};
    eng::Vector3 eulerAnglesForGameplay{0.0f};

    void SetForEditor();
    void SetForGameplay();
    static void SetAllForEditor();
    static void SetAllForGameplay();
};
