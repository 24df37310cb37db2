#pragma once
// Names a water section and the renderer that shows its water, for level
// data to reach both through one object.
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class WaterSection;

class Waterway : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Waterway>& t);

    eng::Ref<WaterSection> waterSection;
    eng::Ref<eng::Renderer> waterRenderer; // the object's own when unset at start

    void Start() override;
};
