#pragma once
// One master cube carried by whichever of three axis rotatables turns; while
// one turns the handles of the other two are off, and the cube's orientation
// under its current parent is held on the 45-degree grid every frame.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class Rotatable;
class RotatorHandle;

class Cubewalker_Logic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Cubewalker_Logic>& t);

    eng::Ref<Rotatable> rotatorX;
    eng::Ref<Rotatable> rotatorY;
    eng::Ref<Rotatable> rotatorZ;
    eng::Ref<eng::Transform> masterCube;
    std::vector<eng::Ref<RotatorHandle>> handleSetX;
    std::vector<eng::Ref<RotatorHandle>> handleSetY;
    std::vector<eng::Ref<RotatorHandle>> handleSetZ;

    static void ToggleHandleSet(const std::vector<eng::Ref<RotatorHandle>>& handleSet, bool enabled);
    // Multiples of 45 degrees per axis, halves to even.
    static eng::Vector3 GridAngles(eng::Vector3 euler);
    void Snap();

    void Update() override;

private:
    bool _reported = false;
};
