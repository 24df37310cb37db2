#pragma once
// The block's resting spot: the block is ready while its dragger rests
// exactly on this object's position.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class Dragger;

class PlantBlockTrigger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PlantBlockTrigger>& t);

    eng::Ref<Dragger> dragger;
    bool blockReady = false;

    void Update() override;
};
