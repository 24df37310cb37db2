#pragma once
// A clip plane carried by a moving piece: after the frame's updates its
// materials cut half a unit beyond the piece, facing a direction fixed in the
// piece's own space.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Material;
}

class CullPlaneMaterialUpdate : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CullPlaneMaterialUpdate>& t);
    std::vector<std::shared_ptr<eng::Material>> materialsToUpdate;
    eng::Vector3 relPlaneDir{0.0f, 1.0f, 0.0f};
    void LateUpdate() override;
};
