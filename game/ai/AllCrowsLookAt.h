#pragma once
// An action target that turns every crow's head toward this object (it does
// not switch their looking on).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AIController;

class AllCrowsLookAt : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AllCrowsLookAt>& t);
    std::vector<eng::Ref<AIController>> crows;
    void Start() override;
    // Action target; finishes at once.
    void AllCrowsLookAtTarget();

private:
    void Collect();
};
