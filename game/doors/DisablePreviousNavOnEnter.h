#pragma once
// Once the heroine heads for targetBrush, the brush she came from can no
// longer be tapped or walked (it is discarded). Once only.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class CharacterLocomotion;
class NavBrushComponent;

class DisablePreviousNavOnEnter : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DisablePreviousNavOnEnter>& t);

    eng::Ref<NavBrushComponent> targetBrush;
    eng::Ref<CharacterLocomotion> _player;
    bool _navDisabled = false;

    // A checkpoint restore has already passed this point: no brush is touched.
    void FastForward() { _navDisabled = true; }

    void Update() override;
};
