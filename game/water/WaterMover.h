#pragma once
// A piece that floats on a water section: its target sits between two
// points by the section's fill through an easing curve, tells its mover
// audio as it moves, and, with useNavReconfig, has the navigation graph
// rescanned once each time the water settles empty or full (not every frame
// it stays so; a section that starts settled causes none).
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng { template <class T> class TypeBuilder; }
class AnimationCurveDefinition;
class MoverAudio;
class WaterSection;

class WaterMover : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<WaterMover>& t);

    eng::Ref<WaterSection> waterSection;
    eng::Ref<eng::Transform> startPoint;
    eng::Ref<eng::Transform> endPoint;
    eng::Ref<eng::Transform> target;
    bool hasDoneNavReconfig = true;
    eng::Ref<AnimationCurveDefinition> snapAnimation; // the scene's "RotateSnapCurve" when unset
    bool useNavReconfig = false;

    void Start() override;
    void Update() override;

private:
    eng::Ref<MoverAudio> _moverAudio;
    float _lastParam = 0.0f;
};
