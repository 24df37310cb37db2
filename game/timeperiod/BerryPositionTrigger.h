#pragma once
// The berry's catching spot: once the fallen berry rests less than a unit from
// here it is caught and the dragger it blocks is locked for good.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Rigidbody; template <class T> class TypeBuilder; }
class Dragger;

class BerryPositionTrigger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<BerryPositionTrigger>& t);

    eng::Ref<eng::Rigidbody> fruit;
    eng::Ref<Dragger> dragger;
    bool berryCaught = false;

    void Update() override;
};
