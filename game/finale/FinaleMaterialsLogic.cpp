/*
 * Fades the sky, the tower lights and the two gradient halves from the colours on their materials
 * now to those of one of four stages. Start applies the first stage's sky and gradient at once and
 * fetches the tower material. A stage action then stores the target colours, the current colours
 * and the time, and raises a flag; while it is up, Update blends the two sets each frame and
 * lowers it once the duration has passed. The stage materials are only read; writes go to the
 * renderers' materials and the instantiated tower material.
 */
#include "game/finale/FinaleMaterialsLogic.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/core/D.h"
#include "game/fx/MaterialInstantiator.h"

using eng::Color;

namespace {
constexpr const char* kSkyColour = "_Colour";
constexpr const char* kTint = "_TintColor";
constexpr const char* kLights[3] = {"_LightColour0", "_LightColour1", "_LightColour2"};

Color Blend(Color a, Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
// A null material gives a default colour, so callers can pass a missing stage or tower material
// without a check of their own.
Color ColourOf(const FinaleMaterialsLogic::MaterialPtr& m, const char* name) { return m ? m->GetColor(name) : Color(); }
} // namespace

void FinaleMaterialsLogic::Reflect(eng::TypeBuilder<FinaleMaterialsLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("sky", &FinaleMaterialsLogic::sky)
        .Field("gradientTop", &FinaleMaterialsLogic::gradientTop)
        .Field("gradientBottom", &FinaleMaterialsLogic::gradientBottom)
        .Field("skyMat1", &FinaleMaterialsLogic::skyMat1)
        .Field("skyMat2", &FinaleMaterialsLogic::skyMat2)
        .Field("skyMat3", &FinaleMaterialsLogic::skyMat3)
        .Field("skyMat4", &FinaleMaterialsLogic::skyMat4)
        .Field("towerMat1", &FinaleMaterialsLogic::towerMat1)
        .Field("towerMat2", &FinaleMaterialsLogic::towerMat2)
        .Field("towerMat3", &FinaleMaterialsLogic::towerMat3)
        .Field("towerMat4", &FinaleMaterialsLogic::towerMat4)
        .Field("gradientMat1", &FinaleMaterialsLogic::gradientMat1)
        .Field("gradientMat2", &FinaleMaterialsLogic::gradientMat2)
        .Field("gradientMat3", &FinaleMaterialsLogic::gradientMat3)
        .Field("gradientMat4", &FinaleMaterialsLogic::gradientMat4)
        .Field("animationCurve", &FinaleMaterialsLogic::animationCurve)
        .Field("duration", &FinaleMaterialsLogic::duration)
        .Field("towerMaterialInstantiator", &FinaleMaterialsLogic::towerMaterialInstantiator)
        .Target("ChangeToMaterial1", &FinaleMaterialsLogic::ChangeToMaterial1)
        .Target("ChangeToMaterial2", &FinaleMaterialsLogic::ChangeToMaterial2)
        .Target("ChangeToMaterial3", &FinaleMaterialsLogic::ChangeToMaterial3)
        .Target("ChangeToMaterial4", &FinaleMaterialsLogic::ChangeToMaterial4);
}

// One flag serves the sky and both gradients, so only the first missing renderer or material is
// logged, although Update asks again on each frame of a change. Callers must handle a null result.
FinaleMaterialsLogic::MaterialPtr FinaleMaterialsLogic::OwnMaterial(eng::MeshRenderer* renderer, const char* role) {
    MaterialPtr m = renderer ? renderer->material() : nullptr;
    if (!m && !_reportedMissing) {
        D::Error("FinaleMaterialsLogic", objectName(), "has no", role, "renderer with a material", gameObject());
        _reportedMissing = true;
    }
    return m;
}

void FinaleMaterialsLogic::Start() {
    // Only the sky and the gradient take the first stage here; the tower keeps the lights of its
    // own material until a change runs.
    if (MaterialPtr m = OwnMaterial(sky.get(), "sky")) m->SetColor(kSkyColour, ColourOf(skyMat1, kSkyColour));
    for (eng::MeshRenderer* gradient : {gradientTop.get(), gradientBottom.get()})
        if (MaterialPtr m = OwnMaterial(gradient, "gradient")) m->SetColor(kTint, ColourOf(gradientMat1, kTint));
    if (towerMaterialInstantiator) _towerMaterial = towerMaterialInstantiator->instantiatedMaterial();
    if (!_towerMaterial)
        D::Error("FinaleMaterialsLogic", objectName(), "has no tower material; the tower keeps its lights", gameObject());
    // A curve assigned in the scene wins over the lookup by object name. If neither gives one,
    // Update moves linearly in time.
    if (!animationCurve)
        if (eng::GameObject* curveObject = eng::GameObject::Find("EaseInOutCurve"))
            animationCurve = curveObject->GetComponent<AnimationCurveDefinition>();
}

void FinaleMaterialsLogic::ChangeToStage(int stage) {
    const std::array<const MaterialPtr*, 4> skies = {&skyMat1, &skyMat2, &skyMat3, &skyMat4};
    const std::array<const MaterialPtr*, 4> towers = {&towerMat1, &towerMat2, &towerMat3, &towerMat4};
    const std::array<const MaterialPtr*, 4> gradients = {&gradientMat1, &gradientMat2, &gradientMat3, &gradientMat4};
    // Stages count from 1 and the arrays from 0, so stage 3 reads index 2. The stage must be 1 to
    // 4, which the four actions keep to.
    const int i = stage - 1;
    const MaterialPtr& skyTarget = *skies[i];
    const MaterialPtr& towerTarget = *towers[i];
    const MaterialPtr& gradientTarget = *gradients[i];
    // A missing material is logged but does not stop the change; the other colours still ease to
    // their targets.
    if (!skyTarget || !towerTarget || !gradientTarget)
        D::Error("FinaleMaterialsLogic", objectName(), "misses a material of colour stage", stage,
                 "; its colours count as black", gameObject());
    _toColorSky = ColourOf(skyTarget, kSkyColour);
    _toLight0 = ColourOf(towerTarget, kLights[0]);
    _toLight1 = ColourOf(towerTarget, kLights[1]);
    _toLight2 = ColourOf(towerTarget, kLights[2]);
    _toColorGradient = ColourOf(gradientTarget, kTint);
    StartColourChange();
}

// Reads the sources from the live materials and not from the last targets, so a change begun
// halfway through another goes on from the mixed colours without a jump. The targets must be set
// beforehand. Both gradient halves start from the top one's colour, so a bottom half that differs
// takes that colour at the first step.
void FinaleMaterialsLogic::StartColourChange() {
    _fromColorSky = ColourOf(OwnMaterial(sky.get(), "sky"), kSkyColour);
    _fromLight0 = ColourOf(_towerMaterial, kLights[0]);
    _fromLight1 = ColourOf(_towerMaterial, kLights[1]);
    _fromLight2 = ColourOf(_towerMaterial, kLights[2]);
    _fromColorGradient = ColourOf(OwnMaterial(gradientTop.get(), "gradient"), kTint);
    _startTime = eng::Time::time();
    _changing = true;
}

void FinaleMaterialsLogic::Update() {
    if (!_changing) return;
    // A duration of zero or less counts as finished, which avoids the division and ends the change
    // in the next Update. With a duration of 5, two seconds in gives t 0.4.
    const float t = duration <= 0.0f ? 1.0f : (eng::Time::time() - _startTime) / duration;
    // The end is forced to 1 whatever the curve returns there, so the fade lands on the target
    // colours. Before that, the clamp on the next line stops a curve that overshoots from pushing
    // colours past either end.
    float e = t >= 1.0f ? 1.0f : (animationCurve ? animationCurve->curve.Evaluate(t) : t);
    const float f = std::clamp(e, 0.0f, 1.0f);
    if (MaterialPtr m = OwnMaterial(sky.get(), "sky")) m->SetColor(kSkyColour, Blend(_fromColorSky, _toColorSky, f));
    if (_towerMaterial) {
        _towerMaterial->SetColor(kLights[0], Blend(_fromLight0, _toLight0, f));
        _towerMaterial->SetColor(kLights[1], Blend(_fromLight1, _toLight1, f));
        _towerMaterial->SetColor(kLights[2], Blend(_fromLight2, _toLight2, f));
    }
    const Color gradient = Blend(_fromColorGradient, _toColorGradient, f);
    for (eng::MeshRenderer* renderer : {gradientTop.get(), gradientBottom.get()})
        if (MaterialPtr m = OwnMaterial(renderer, "gradient")) m->SetColor(kTint, gradient);
    // Lowered only after the writes above, so the last frame still applies the full target
    // colours.
    if (t >= 1.0f) _changing = false;
}

ENG_REGISTER_TYPE(FinaleMaterialsLogic);
