#pragma once
// The descent's clip plane: it trails the heroine's feet down the island,
// closing a tenth of the distance every frame, until the level fades it to
// its end plane over a fixed time.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Material; template <class T> class TypeBuilder; }
class AnimationCurveDefinition;
class MaterialInstantiator;

class DescentFadeLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DescentFadeLogic>& t);

    eng::Ref<MaterialInstantiator> fadeMaterialInstantiator;
    // Unset at start: the curve of the scene object "EaseInOutCurve".
    eng::Ref<AnimationCurveDefinition> animationCurve;
    float duration = 1.0f; // seconds

    // ---- action target ----
    void DoFade();

    bool following() const { return _following; }
    bool fading() const { return _fading; }

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<eng::Material> _fadeMaterial;
    bool _fading = false;
    bool _following = true;
    eng::Vector4 _fromPlane{0.0f};
    eng::Vector4 _toPlane{0.0f, -1.0f, 0.0f, 149.0f};
    float _startTime = 0.0f;
};
