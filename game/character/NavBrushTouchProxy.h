#pragma once
// An extra collider on the layer "Touchable" that stands for a tile that is
// hard to hit: a tap on it walks the heroine to its brush, and tap picking
// takes its brush when the ray comes against its touch side.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/nav/INavPickProxy.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }

class NavBrushComponent;

class NavBrushTouchProxy : public GameTouchable, public INavPickProxy {
public:
    static void Reflect(eng::TypeBuilder<NavBrushTouchProxy>& t);

    eng::Ref<NavBrushComponent> navBrush;
    // The side (in the proxy's local space) from which a tap counts.
    eng::Vector3 touchDirection{0.0f, 0.0f, -1.0f};

    bool CanAcceptRay(eng::Vector3 rayDir) const override;
    NavBrushComponent* pickedNavBrush() const override { return navBrush.get(); }

    bool showTouchIndicator() const override { return false; }
    void OnTouchEnded(GameTouch& touch) override;
};
