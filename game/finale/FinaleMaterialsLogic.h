#pragma once
// The finale's four colour stages: the sky, the tower's three lights and the
// sky gradient ease from the colours shown now to those of a stage.
#include <array>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Material;
class MeshRenderer;
}
class AnimationCurveDefinition;
class MaterialInstantiator;

class FinaleMaterialsLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FinaleMaterialsLogic>& t);
    using MaterialPtr = std::shared_ptr<eng::Material>;

    // ---- fields, in declaration order ----
    eng::Ref<eng::MeshRenderer> sky;
    eng::Ref<eng::MeshRenderer> gradientTop;
    eng::Ref<eng::MeshRenderer> gradientBottom;
    MaterialPtr skyMat1, skyMat2, skyMat3, skyMat4;
    MaterialPtr towerMat1, towerMat2, towerMat3, towerMat4;
    MaterialPtr gradientMat1, gradientMat2, gradientMat3, gradientMat4;
    eng::Ref<AnimationCurveDefinition> animationCurve;
    float duration = 5.0f;
    bool _changing = false;
    eng::Color _fromColorSky, _toColorSky;
    eng::Color _fromLight0, _toLight0, _fromLight1, _toLight1, _fromLight2, _toLight2;
    eng::Color _fromColorGradient, _toColorGradient;
    float _startTime = 0.0f;
    eng::Ref<MaterialInstantiator> towerMaterialInstantiator;
    MaterialPtr _towerMaterial;

    // ---- action targets; the change plays over duration ----
    void ChangeToMaterial1() { ChangeToStage(1); }
    void ChangeToMaterial2() { ChangeToStage(2); }
    void ChangeToMaterial3() { ChangeToStage(3); }
    void ChangeToMaterial4() { ChangeToStage(4); }

    // Sources from the colours shown now; the change starts at this frame's time.
    void StartColourChange();

    void Start() override;
    void Update() override;

private:
    void ChangeToStage(int stage);
    // The renderer's own material, or null (reported once per renderer kind).
    MaterialPtr OwnMaterial(eng::MeshRenderer* renderer, const char* role);
    bool _reportedMissing = false;
};
