#pragma once
// The box level's two clip planes: each hinges on its pivot and turns to
// stand edge-on to the camera, and the box's material copies cut along them
// ("_Plane" from the left one, "_Plane2" from the right one).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}
class MaterialInstantiator;

class InsideBoxClip : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<InsideBoxClip>& t);
    std::vector<eng::Ref<MaterialInstantiator>> mats;
    eng::Ref<eng::Transform> planeLeft, planeRight;
    eng::Ref<eng::Transform> pivotLeft, pivotRight;

    // The plane through the transform facing its up: (n, n . p).
    static eng::Vector4 PlaneOf(const eng::Transform& plane);
    // Turns the transform so that its up points along the direction.
    static void SetUp(eng::Transform& transform, eng::Vector3 up);

    void Update() override;
};
