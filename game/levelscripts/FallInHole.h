#pragma once
// The totem standing on fromBrush would fall into the hole toward toBrush;
// the fall is not provided, so the case is reported, once each time the
// totem arrives there.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class NavBrushComponent;
class TotemPole;

class FallInHole : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FallInHole>& t);

    eng::Ref<NavBrushComponent> fromBrush;
    eng::Ref<NavBrushComponent> toBrush;

    void Start() override;
    void Update() override;

private:
    eng::Ref<TotemPole> pole;
    bool _reported = false;
};
