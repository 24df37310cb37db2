#pragma once
// Lightning over the descent's sea: a loop of waits and flashes that level
// data writes as an action sequence ending in FinishedSequence, started
// again the frame after it ends for as long as the loop is enabled. The
// flash amount reaches the water's own material as "_Lightning".
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { class Animation; class Material; class Renderer; template <class T> class TypeBuilder; }
class Interpolation;

class DescentLightningLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DescentLightningLogic>& t);

    bool isEnabled = true;
    float minLightningWaitTime = 1.0f, maxLightningWaitTime = 1.0f;
    float minThunderWaitTime = 1.0f, maxThunderWaitTime = 1.0f;
    eng::Ref<eng::Animation> lightningAnimation;
    eng::Ref<Interpolation> interp;
    std::shared_ptr<eng::Material> lightningMat;
    eng::Ref<eng::Renderer> waterRenderer;
    ActionSequence actions;

    // ---- action targets ----
    void Enable() { isEnabled = true; }
    void Disable() { isEnabled = false; }
    void FinishedSequence() { _isRunning = false; }
    eng::Routine LightningStrike();
    eng::Routine LightningWait();
    eng::Routine ThunderWait();

    bool running() const { return _isRunning; }

    void Start() override;
    void LateUpdate() override;

private:
    eng::Routine WaitBetween(float min, float max);

    bool _isRunning = false;
};
