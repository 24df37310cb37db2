#pragma once
// Base of everything that can own a touch: the touch hub offers each touch to
// touchables through AcceptTouch and then sends the owner the touch's moves,
// end or cancel. The hub resolves an owner object's touchable as the first
// GameTouchable component on it, so an object that owns touches carries one.
//
// The twelve virtual operations below keep their order; subclasses append
// their own after them.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class GameTouch;
class TouchableProxyAccessor;

class GameTouchable : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GameTouchable>& t);

    // Master switch; Enable and Disable set it.
    bool isEnabled = true;
    // Accept touches that are still taps (new touches).
    bool claimOnTouchBegan = true;
    // Accept touches that have stopped being taps (re-offered as drags).
    bool claimOnTouchNotTap = false;
    // Give a touch up as soon as it stops being a tap.
    bool releaseOnTouchNotTap = true;
    // The hub's touch indicator may follow touches owned here.
    bool canShowTouchIndicator = true;
    // Refuse touches whose tapCount is 2 or more.
    bool ignoreMultiTaps = true;

    // ---- the twelve virtual operations, in slot order ----
    virtual bool showTouchIndicator() const { return canShowTouchIndicator; }
    // Whether a ray-cast hit on this touchable still counts when a registered
    // non-physical touchable already accepted the touch.
    virtual bool CanOverRideNonPhysicals() { return false; }
    // Distance along the touch ray at which a non-physical touchable counts as hit.
    virtual float GetHitDistance(GameTouch& touch, const eng::Ray& worldRay);
    virtual bool AcceptTouch(GameTouch& touch);
    virtual bool AcceptHover();
    virtual bool ReleaseOnTapEnded(GameTouch& touch);
    virtual void OnTouchBegan(GameTouch& touch);
    virtual void OnTouchMoved(GameTouch& touch);
    virtual void OnTouchEnded(GameTouch& touch);
    virtual void OnTouchCancelled(GameTouch& touch);
    virtual void OnTouchIsSingleTap(GameTouch& touch);
    virtual eng::Vector3 GetTouchIndicatorPosition(GameTouch& touch);

    // ---- proxies ----
    TouchableProxyAccessor* ProxyAccessor() const { return _proxyAccessor.get(); }
    // Keeps the first registry given; later calls are ignored.
    void AddProxyAccessor(TouchableProxyAccessor* accessor);
    void EnableTouchableProxies();
    void DisableTouchableProxies();

    // Action targets; both finish at once.
    void Enable();
    void Disable();

protected:
    // Active in the scene, enabled, and isEnabled set.
    bool IsLive() const;

private:
    eng::Ref<TouchableProxyAccessor> _proxyAccessor;
};
