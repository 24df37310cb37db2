#pragma once
// The first level's hints: the walk hint fades in once the heroine has stood
// still for hintTime (before her first walk, or after the bridge has been
// turned into place and left alone), and the rotate hint shows until the
// bridge is in place or crossed.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AutoInterp;
class CharacterLocomotion;
class ProximityTrigger;
class Rotatable;
class UIText;

class PreludeLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PreludeLogic>& t);

    eng::Ref<CharacterLocomotion> quenna;
    eng::Ref<ProximityTrigger> rotatorInCorrectPosition;
    eng::Ref<ProximityTrigger> bridgeCrossed;
    float hintTime = 5.0f; // seconds without a move before a hint
    eng::Ref<Rotatable> rotator;
    eng::Ref<AutoInterp> moveHintAlpha;
    eng::Ref<AutoInterp> rotateHintAlpha;
    eng::Ref<UIText> moveHintText;
    std::string moveHintStringID_mobile;
    std::string moveHintStringID_pc;

    // ---- action target ----
    void QuennaHasMoved() { _hasMoved = true; }

    void Start() override;
    void Update() override;

private:
    bool _hasMoved = false;
    float _lastTimeQuennaMoved = 0.0f;
    float _lastTimeRotatorMoved = 0.0f;
};
