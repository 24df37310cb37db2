#pragma once
// An action target that moves children under a new parent, keeping where
// they are in the world unless told to sit at the parent's origin.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class Reparenter : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Reparenter>& t);
    void AssignNewParent();

    eng::Ref<eng::Transform> parentTransform;
    std::vector<eng::Ref<eng::Transform>> childTransforms;
    bool setLocalPositionZero = false;
    bool setLocalRotationZero = false;
};
