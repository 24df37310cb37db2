#pragma once
// Moves an object to another named layer when level data says so.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

class LayerChanger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LayerChanger>& t);

    eng::Ref<eng::GameObject> target;
    std::string newLayerName;

    // Action target: puts `target` on the layer named newLayerName. A missing
    // target or an unknown layer name is logged and changes nothing.
    void Change();
};
