#pragma once
// A box that closes the links of the brushes whose positions lie inside it:
// each volume owns one bit of every link's blocking mask and takes the
// link's NotBlocked flag away while any volume covers it.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
}

class NavBrushComponent;
class NavBrushGraph;

class NavBlockerVolume : public eng::Behaviour {
public:
    // Brushes blocked at the last application.
    std::vector<eng::Ref<NavBrushComponent>> prevCollidingBrushes;
    // Extent of the box in the volume's local space.
    eng::Vector3 size{1.0f};
    eng::Vector3 lastPosition{0.0f};
    bool isEnabled = true;

    // The volume's own bit, given by the graph (volume i gets 1 << i); 0
    // for a volume the graph could not give a bit, which then blocks nothing.
    int blockingMask() const { return _blockingMask; }
    void SetBlockingMask(int mask) { _blockingMask = mask; }

    // Releases the brushes blocked before, then blocks those inside the box
    // now (none while disabled).
    void ApplyCollidingBrushesNav();
    void ApplyCollidingBrushesNav(NavBrushGraph& graph);

    // Action targets: change the state inside a reconfiguration, so the
    // links follow at the rescan that ends it.
    void Enable();
    void Disable();

    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<NavBlockerVolume>& t);

private:
    void Release();
    int _blockingMask = 0;
    bool _dirty = false;
};
