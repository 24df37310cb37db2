#pragma once
// A plain 0..1 value read by blenders, fades and level scripts.
#include "engine/scene/Behaviour.h"
#include "game/ui/IFadeAmount.h"

namespace eng { template <class T> class TypeBuilder; }

class Interpolation : public eng::Behaviour, public IFadeAmount {
public:
    static void Reflect(eng::TypeBuilder<Interpolation>& t);

    float interpAmount = 0.0f;

    float fadeAmount() const override { return interpAmount; }

    void SetToOne() { interpAmount = 1.0f; }
    void SetToZero() { interpAmount = 0.0f; }
};
