#pragma once
// The visible plate of a pressure switch: shows its original or alternate
// material, and gives the brush beside it a marker position on the plate.
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class PressureSwitchMatSwap : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PressureSwitchMatSwap>& t);

    std::shared_ptr<eng::Material> originalMat;
    std::shared_ptr<eng::Material> alternateMat;
    std::shared_ptr<eng::Material> currentMat;

    // ---- action targets ----
    void SwapMatToAlternate() { currentMat = alternateMat; }
    void SwapMatToOriginal() { currentMat = originalMat; }

    void Start() override;
    void Update() override;
};
