#pragma once
// A player trigger that, once fired, keeps its dial within the dial's limits.
#include "engine/core/Ref.h"
#include "game/triggers/PlayerTrigger.h"

namespace eng { template <class T> class TypeBuilder; }
class RotatorSnapper;

class SliderTrigger : public PlayerTrigger {
public:
    static void Reflect(eng::TypeBuilder<SliderTrigger>& t);

    eng::Ref<RotatorSnapper> rotator;

    void Trigger() override;
};
