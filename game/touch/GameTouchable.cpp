/*
 * Supplies the default answers a touchable gives the touch hub, steered by the reflected flags.
 * AcceptTouch decides who may own a touch, and the empty callbacks let a subclass override just
 * the events it needs. Enable and Disable switch the touchable and its proxies together.
 */
#include "game/touch/GameTouchable.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchableProxyAccessor.h"

void GameTouchable::Reflect(eng::TypeBuilder<GameTouchable>& t) {
    t.Base<eng::Behaviour>()
        .Field("isEnabled", &GameTouchable::isEnabled)
        .Field("claimOnTouchBegan", &GameTouchable::claimOnTouchBegan)
        .Field("claimOnTouchNotTap", &GameTouchable::claimOnTouchNotTap)
        .Field("releaseOnTouchNotTap", &GameTouchable::releaseOnTouchNotTap)
        .Field("canShowTouchIndicator", &GameTouchable::canShowTouchIndicator)
        .Field("ignoreMultiTaps", &GameTouchable::ignoreMultiTaps)
        .Field("_proxyAccessor", &GameTouchable::_proxyAccessor)
        .Target("Enable", &GameTouchable::Enable)
        .Target("Disable", &GameTouchable::Disable);
}

bool GameTouchable::IsLive() const { return isActiveAndEnabled() && isEnabled; }

// Distance 0 places a non-physical touchable at the ray's origin, ahead of a ray-cast hit at a
// greater distance, unless a subclass measures its own.
float GameTouchable::GetHitDistance(GameTouch&, const eng::Ray&) { return 0.0f; }

bool GameTouchable::AcceptTouch(GameTouch& touch) {
    if (!IsLive()) return false;
    if (ignoreMultiTaps && touch.tapCount >= 2) return false;
    // With the default flags, a tapCount of 1 is accepted, 2 was refused above, and 0, a touch
    // that has become a drag, is refused.
    return touch.tapCount > 0 ? claimOnTouchBegan : claimOnTouchNotTap;
}

bool GameTouchable::AcceptHover() { return IsLive(); }

bool GameTouchable::ReleaseOnTapEnded(GameTouch&) { return releaseOnTouchNotTap; }

void GameTouchable::OnTouchBegan(GameTouch&) {}
void GameTouchable::OnTouchMoved(GameTouch&) {}
void GameTouchable::OnTouchEnded(GameTouch&) {}
void GameTouchable::OnTouchCancelled(GameTouch&) {}
void GameTouchable::OnTouchIsSingleTap(GameTouch&) {}

eng::Vector3 GameTouchable::GetTouchIndicatorPosition(GameTouch&) { return transform()->position(); }

// A first registry that has since been destroyed leaves the reference empty, so a later one can
// take its place.
void GameTouchable::AddProxyAccessor(TouchableProxyAccessor* accessor) {
    if (!_proxyAccessor) _proxyAccessor = accessor;
}

void GameTouchable::EnableTouchableProxies() {
    if (TouchableProxyAccessor* accessor = _proxyAccessor.get()) accessor->EnableTouchableProxies();
}

void GameTouchable::DisableTouchableProxies() {
    if (TouchableProxyAccessor* accessor = _proxyAccessor.get()) accessor->DisableTouchableProxies();
}

void GameTouchable::Enable() {
    isEnabled = true;
    EnableTouchableProxies();
}

// Only new touches and hovers are refused from here on; a touch already owned is not cancelled by
// this call.
void GameTouchable::Disable() {
    isEnabled = false;
    DisableTouchableProxies();
}

ENG_REGISTER_TYPE(GameTouchable);
