#pragma once
// Blends a piece's lighting between two set-ups: after every frame's updates
// (and on BlendNow) the instantiator's copy takes the light, ambient and (when
// all three materials have one) shadow colours lerped from sourceA to
// sourceB by the interpolation value, held to 0..1. A level's lightning, when
// given with its own interpolation, adds its light colours on top.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AutoInterp;
class Interpolation;
class MaterialInstantiator;

class MaterialParameterBlender : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MaterialParameterBlender>& t);

    eng::Ref<MaterialInstantiator> targetMaterialInstantiator;
    std::shared_ptr<eng::Material> sourceA;
    std::shared_ptr<eng::Material> sourceB;
    eng::Ref<AutoInterp> interp;
    // Optional: a component that is an ILightningSource, and its strength.
    eng::Ref<eng::Behaviour> lightning;
    eng::Ref<Interpolation> lightningInterp;
    bool hasShadowColor = false; // computed at start

    // ---- action target ----
    void BlendNow() { Blend(); }

    eng::Vector4 lightningColor0() const { return _lightningColor0; }

    void Start() override;
    void LateUpdate() override { Blend(); }

private:
    void Blend();

    // Kept as vectors for the sums; zero until a lightning has been read.
    eng::Vector4 _lightningColor0{0.0f}, _lightningColor1{0.0f}, _lightningColor2{0.0f};
};
