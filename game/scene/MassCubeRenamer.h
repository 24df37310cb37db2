#pragma once
// Authoring aid: names each target after its local grid position,
// "<x>_<|z|>", once whenever rename is set.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng { template <class T> class TypeBuilder; }

class MassCubeRenamer : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MassCubeRenamer>& t);

    std::vector<eng::Ref<eng::Transform>> targets;
    bool rename = false;

    void Update() override;

    // The name a target at this local position gets.
    static std::string NameFor(eng::Vector3 localPosition);
};
