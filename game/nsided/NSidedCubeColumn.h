#pragma once
// A column that rises by as much as its sources sink below their rest height.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class NSidedCubeColumn : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedCubeColumn>& t);

    void Update() override;

    std::vector<eng::Ref<eng::Transform>> sources;
};
