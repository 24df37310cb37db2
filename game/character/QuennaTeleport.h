#pragma once
// An action target that puts the heroine on a destination brush, facing as
// this object does.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class CharacterLocomotion;
class NavBrushComponent;

class QuennaTeleport : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<QuennaTeleport>& t);

    eng::Ref<NavBrushComponent> destinationBrush;

    void Teleport();

private:
    eng::Ref<CharacterLocomotion> _quenna;
};
