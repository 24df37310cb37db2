#pragma once
// A fruit on its branch: a tap lets it fall; when it reaches the sea it
// splashes and comes back to its branch 4 s later. Waiting on the branch it
// has a large tap volume, falling a small one.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/ITriggerReceiver.h"
#include "game/timeperiod/InteractiveItem.h"

namespace eng { class GameObject; class SphereCollider; template <class T> class TypeBuilder; }

class FruitDropper : public InteractiveItem, public eng::ITriggerReceiver {
public:
    static void Reflect(eng::TypeBuilder<FruitDropper>& t);
    static constexpr float kWaitingRadius = 4.0f;
    static constexpr float kFallingRadius = 1.0f;
    static constexpr float kRespawnSeconds = 4.0f;

    eng::Vector3 startPosition{0.0f};
    eng::Ref<eng::GameObject> seaPlane;
    eng::Ref<eng::SphereCollider> sphere;

    void Trigger() override;
    void ResetPosition();
    void Respawn();
    void OnTriggerEnter(eng::Collider& other) override;

    void Awake() override;
};
