#pragma once
// Bobs a prop along a stroke on a cosine: from its start to start + stroke
// and back, or centred on its start.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class OscillatingMover : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<OscillatingMover>& t);
    eng::Vector3 deltaPosition{0.0f};
    float duration = 2.0f;
    bool startWithRandomOffset = false;
    float startParam = 0.0f; // phase in cycles
    bool centered = false;
    float _time = 0.0f;
    eng::Vector3 _startPosition{0.0f};

    // Moves the centre of motion by a world-space delta.
    void MoveCentreOfMotion(eng::Vector3 worldDelta);

    void Start() override;
    void Update() override;
};
