#pragma once
// An action target that puts the totem on a brush, turned as this object is.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class NavBrushComponent;
class TotemPole;

class TotemTeleport : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TotemTeleport>& t);
    eng::Ref<NavBrushComponent> destinationBrush;
    eng::Ref<TotemPole> targetTotem;
    void Start() override;
    // Action target; finishes at once.
    void Teleport();
};
