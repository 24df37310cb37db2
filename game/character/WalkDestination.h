#pragma once
// A scripted walk: level data runs WalkHere to send the heroine to a brush
// under game control; control returns to the player when she arrives, and an
// unreachable destination is planned again until it can be reached. A walk
// that cannot even be planned (she stands off the graph) waits until she or
// the destination is back on it.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class NavBrushComponent;
class PlayerInput;

class WalkDestination : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<WalkDestination>& t);

    // The brush on this object when unset.
    eng::Ref<NavBrushComponent> destinationBrush;

    bool pendingArrival() const { return _pendingArrival; }

    // Action target; finishes at once.
    void WalkHere();

    void Start() override;
    void Update() override;

private:
    eng::Ref<PlayerInput> _playerInput;
    bool _pendingArrival = false;
};
