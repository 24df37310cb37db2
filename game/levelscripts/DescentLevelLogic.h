#pragma once
// The descent: the sea sinks with the heroine as she walks down the island,
// staying a fixed distance below the lower of her and the marker the level
// last chose, and never rising while it follows. The level also swaps the
// camera her taps go through while its view is upside down.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/ValueSmoother.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
template <class T> class TypeBuilder;
}

class DescentLevelLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DescentLevelLogic>& t);

    // How far the water stays below what it keeps below.
    static constexpr float kWaterDepthBelow = 1.91f;

    eng::Ref<eng::Transform> waterPlane;
    eng::Ref<eng::Transform> player;
    eng::Ref<eng::GameObject> islandParentObject;
    eng::Ref<eng::Camera> invertCam;
    eng::Ref<eng::Transform> audioListener;

    // ---- action targets ----
    void EnableWaterLevelChange();
    void DisableWaterLevelChange() { _linkWaterLevelToPlayer = false; }
    void UseInvertCamForInput();
    void UseNormalCamForInput();

    // The water stays below target from now on, sinking over easeTime.
    void SetHeightTarget(eng::Transform* target, float easeTime);

    bool linked() const { return _linkWaterLevelToPlayer; }
    const ValueSmoother& heightSmoother() const { return _heightSmoother; }

    void Start() override;
    void Update() override;

private:
    void SetInputCamera(eng::Camera* camera);

    eng::Ref<eng::Transform> _keepBelowTransform;
    bool _linkWaterLevelToPlayer = false;
    bool _fastForward = false;
    ValueSmoother _heightSmoother;
};
