#pragma once
// A floating platform that bobs, and sinks to a lower, smaller bob while its
// walker stands on its brush: stepped on, it runs to its low point, then
// bobs there; left, it eases back.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class BaseLocomotion;
class NavBrushComponent;

class FloatPlatform : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FloatPlatform>& t);
    enum class State { Normal = 0, Dropping = 1, Dropped = 2 };

    eng::Vector3 deltaPosition{0.0f};
    float duration = 2.0f;
    bool startWithRandomOffset = false;
    eng::Ref<NavBrushComponent> navBrush;
    eng::Ref<BaseLocomotion> character;
    float dropAmount = 0.0f;
    float dropBobAmount = 0.0f;
    float dropLerpSpeed1 = 0.0f; // blend a frame, clamped to 0..1
    float dropLerpSpeed2 = 0.0f; // time units a frame
    float _time = 0.0f;
    eng::Vector3 _startPosition{0.0f};
    float _dropParam = 0.0f;
    State _state = State::Normal;

    void Start() override;
    void Update() override;
};
