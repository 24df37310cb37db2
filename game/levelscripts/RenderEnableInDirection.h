#pragma once
// Shows the renderers of its object and children only while the object
// faces along direction.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Renderer; template <class T> class TypeBuilder; }

class RenderEnableInDirection : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RenderEnableInDirection>& t);

    eng::Vector3 direction{-1.0f, 0.0f, -1.0f};

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<eng::Ref<eng::Renderer>> _renderers;
};
