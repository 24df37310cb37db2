/*
 * Moves a clip plane, kept in a material's "_Plane" vector, in two phases that share _fromPlane.
 * While following, Update steps the plane toward the heroine's shadow root and records the plane
 * it read; DoFade ends that phase and starts a timed blend from the recorded plane to _toPlane.
 * Start has to find the material first, since Update does nothing without one.
 */
#include "game/levelscripts/DescentFadeLogic.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/scene/GameScene.h"

namespace {
constexpr const char* kPlane = "_Plane";
// The share of the remaining distance the plane closes every frame while it follows.
constexpr float kFollowRate = 0.1f;
}

void DescentFadeLogic::Reflect(eng::TypeBuilder<DescentFadeLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("fadeMaterialInstantiator", &DescentFadeLogic::fadeMaterialInstantiator)
        .Field("animationCurve", &DescentFadeLogic::animationCurve)
        .Field("duration", &DescentFadeLogic::duration)
        .Target("DoFade", &DescentFadeLogic::DoFade);
}

void DescentFadeLogic::Start() {
    if (fadeMaterialInstantiator) _fadeMaterial = fadeMaterialInstantiator->instantiatedMaterial();
    if (!_fadeMaterial) D::Error("DescentFadeLogic has no material to clip; the plane stays", gameObject());
    if (!animationCurve)
        if (eng::GameObject* curveObject = eng::GameObject::Find("EaseInOutCurve"))
            animationCurve = curveObject->GetComponent<AnimationCurveDefinition>();
}

void DescentFadeLogic::DoFade() {
    _fading = true;
    _following = false;
    _startTime = eng::Time::time();
}

void DescentFadeLogic::Update() {
    if (!_fadeMaterial) return;
    if (_following) {
        eng::GameObject* heroine = GameScene::player();
        auto* walker = heroine ? heroine->GetComponent<CharacterLocomotion>() : nullptr;
        if (walker && walker->shadowRootTransform) {
            const float y = walker->shadowRootTransform->position().y;
            _fromPlane = _fadeMaterial->GetVector(kPlane);
            const float w = _fromPlane.w;
            // The normal points down, so w is a negated height: with the shadow root at y -20 and
            // w at 10, the goal is 20 and this frame writes 11.
            _fadeMaterial->SetVector(kPlane, {0.0f, -1.0f, 0.0f, w + (-y - w) * kFollowRate});
        }
    }
    if (_fading) {
        // A duration of zero or less finishes in one update. With duration 2 and no curve, 0.5
        // seconds gives t 0.25, so a w of 29 becomes 29 + 120 * 0.25 = 59.
        const float t = duration > 0.0f ? (eng::Time::time() - _startTime) / duration : 1.0f;
        // Without a curve the fade runs straight.
        const float c = t >= 1.0f ? 1.0f : animationCurve ? animationCurve->curve.Evaluate(t) : t;
        // Keeps a curve that overshoots from pushing the plane past either end.
        const float p = std::clamp(c, 0.0f, 1.0f);
        _fadeMaterial->SetVector(kPlane, _fromPlane + (_toPlane - _fromPlane) * p);
        if (t >= 1.0f) _fading = false;
    }
}

ENG_REGISTER_TYPE(DescentFadeLogic);
