#pragma once
// Copies one lighting set-up (intensity, light and shadow colours, tint,
// ramp, ambient, light-map flag) from a source material onto target
// materials when asked. A value goes across only where both materials have
// that property.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class MaterialDataCopy : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MaterialDataCopy>& t);

    std::shared_ptr<eng::Material> sourceMaterial;
    std::vector<std::shared_ptr<eng::Material>> targetMaterials;
    bool copyUseLightMapFlag = false;
    bool copyLightAdd = true;     // "_AmbientColour1"
    bool copyShadowBoost = true;  // "_ShadowRamp"

    void DoCopy();
};
