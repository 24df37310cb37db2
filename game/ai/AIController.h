#pragma once
// A crow.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/scene/IOnScreenReceiver.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: the on-screen flag that the scene root writes every frame (true
// when the crow awakes), the idle switch, and a reset to where the crow stood
// when it started; the crow's walking comes later.
class AIController : public eng::Behaviour, public IOnScreenReceiver {
public:
    static void Reflect(eng::TypeBuilder<AIController>& t);

    void Awake() override { isOnScreen = true; }
    void Start() override;

    // Puts the crow back where it started.
    void ResetToStart();

    void SetOnScreen(bool onScreen) override { isOnScreen = onScreen; }

    bool isOnScreen = true;
    // While set the crow stays idle and does not patrol.
    bool ForceIdle = false;

private:
    eng::Vector3 _startPosition{0.0f};
};
