#pragma once
// The background's colour stages A, B and C: blends from one to the next
// over a few seconds, or jumps to a stage at once (a checkpoint restore).
// One blend at a time; a new one replaces it.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Material;
class MeshRenderer;
}

class NSidedBackground : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedBackground>& t);

    // ---- action targets ----
    void StartBlending_To_B() { StartBlend(colorA, colorB, blendTimeB); }
    void StartBlending_To_C() { StartBlend(colorB, colorC, blendTimeC); }
    void SetColorB_Immediate() { SetImmediate(colorB); }
    void SetColorC_Immediate() { SetImmediate(colorC); }

    void Start() override;
    void LateUpdate() override;

    eng::Ref<eng::MeshRenderer> targetMeshRenderer;
    std::shared_ptr<eng::Material> targetMaterial;
    std::string targetColorName = "_Colour";
    eng::Color colorA, colorB, colorC;
    eng::Color srcColor, destColor;
    float blendTimeB = 5.0f;
    float blendTimeC = 5.0f;
    float blendTimeTotal = 0.0f;
    float blendTimer = 0.0f;

private:
    void StartBlend(eng::Color from, eng::Color to, float seconds);
    void SetImmediate(eng::Color color);
};
