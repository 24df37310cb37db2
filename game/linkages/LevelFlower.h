#pragma once
// Opens a flower's petals (their z angle, from min to max) by the target's
// screen distance across from the screen's middle, distanceA to distanceB.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class LevelFlower : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelFlower>& t);
    void Update() override;

    eng::Ref<eng::Transform> target;
    float distanceA = 0.0f, distanceB = 0.0f;
    float min = 0.0f, max = 0.0f;
    std::vector<eng::Ref<eng::Transform>> petals;
};
