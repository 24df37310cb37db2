#pragma once
// Each trigger smoothly adds a fixed Euler rotation to the object; a trigger
// while it turns adds nothing.
#include "engine/scene/Behaviour.h"
#include "game/movers/NavBracket.h"

namespace eng { template <class T> class TypeBuilder; }

class AutoRotatorAdder : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AutoRotatorAdder>& t);

    float deltaRotationX = 0.0f, deltaRotationY = 0.0f, deltaRotationZ = 0.0f;
    float targetRotationX = 0.0f, targetRotationY = 0.0f, targetRotationZ = 0.0f;
    float _startRotationX = 0.0f, _startRotationY = 0.0f, _startRotationZ = 0.0f;
    float snapDuration = 0.6f;
    float dragCoefficient = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f, velocityZ = 0.0f;
    bool snapping = false;
    bool reverting = false;

    void DoTrigger() { Trigger(); }
    void Trigger();

    void Start() override;
    void Update() override;
    void OnDestroy() override { _nav.Close(); }

private:
    // Moves toward the goal; true once within 0.2 degrees on every axis (then exactly there).
    bool Approach(float gx, float gy, float gz);

    NavBracket _nav;
};
