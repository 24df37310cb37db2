#pragma once
// The touch handle of each cube of a totem stack. A touch drags the cube
// nearest to it on screen; while that cube has not yet left its brush and the
// finger pulls it where it cannot go, the drag passes down to the cube under
// it (or to the cube that blocks it), the finger keeping its offset, at most
// once every two updates.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IHoverable.h"

namespace eng { template <class T> class TypeBuilder; }

class NavBrushComponent;
class TotemPole;
class TotemPoleInput;

class TotemCubeProxy : public GameTouchable, public IHoverable {
public:
    static void Reflect(eng::TypeBuilder<TotemCubeProxy>& t);

    eng::Ref<TotemPole> totemCube;
    std::vector<eng::Ref<TotemCubeProxy>> _allCubes;
    eng::Ref<TotemCubeProxy> _selectedProxy;
    bool dragActive = false;
    eng::Vector3 touchOffset{0.0f};
    eng::Vector3 lastTouchPos{0.0f};
    eng::Ref<NavBrushComponent> _initialBrush;
    int _reselectCooldown = 0;
    eng::Ref<TotemPoleInput> _totemPoleInput;

    bool showTouchIndicator() const override { return true; }
    bool AcceptTouch(GameTouch& touch) override { return GameTouchable::AcceptTouch(touch); }
    bool ReleaseOnTapEnded(GameTouch&) override { return releaseOnTouchNotTap; }
    void OnTouchBegan(GameTouch& touch) override;
    void OnTouchMoved(GameTouch& touch) override;
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch& touch) override;
    void OnHover() override;
    void OnHoverEnd() override {}

    // The cube whose position is nearest the screen point in pan x and y.
    TotemCubeProxy* PickCube(eng::Vector3 screenPoint) const;

    void Start() override;
    void Update() override;

private:
    TotemPole* SelectedCube() const;
    void EndDrag();
    // The proxy among the children of a totem, or none.
    static TotemCubeProxy* ProxyOf(const TotemPole* totem);
    // The cube to hand the drag to: the one carrying the selected cube, else the totem blocking it.
    TotemCubeProxy* CubeToHandDownTo(TotemPole* cube) const;
};
