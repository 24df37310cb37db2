/*
 * Forwards the touch questions and events that reach this collider to the target touchable, so the
 * target reacts as if it had been hit itself. Start links the two: it copies the target's claim
 * flags and enters this proxy in the accessor on the target. The target is looked up again on each
 * call, and without one the proxy refuses touches and ignores events.
 */
#include "game/touch/TouchableProxy.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchableProxyAccessor.h"

void TouchableProxy::Reflect(eng::TypeBuilder<TouchableProxy>& t) {
    t.Base<GameTouchable>().Field("touchable", &TouchableProxy::touchable);
}

void TouchableProxy::Start() {
    _collider = GetComponent<eng::Collider>();
    GameTouchable* target = touchable.get();
    if (!target) return;
    // The flags are copied once, so later changes on the target do not reach the proxy.
    claimOnTouchBegan = target->claimOnTouchBegan;
    claimOnTouchNotTap = target->claimOnTouchNotTap;
    releaseOnTouchNotTap = target->releaseOnTouchNotTap;
    TouchableProxyAccessor* accessor = target->ProxyAccessor();
    // The first proxy to start creates the accessor, and later proxies of the same target find and
    // share it.
    if (!accessor) {
        accessor = target->gameObject()->AddComponent<TouchableProxyAccessor>();
        target->AddProxyAccessor(accessor);
    }
    _accessor = accessor;
    accessor->AddTouchableProxy(this);
    // This stays null when the target does not implement IHoverable, and OnHover then does
    // nothing.
    _hoverable = dynamic_cast<IHoverable*>(target);
}

bool TouchableProxy::AcceptTouch(GameTouch& touch) {
    GameTouchable* target = touchable.get();
    return target && target->AcceptTouch(touch);
}

bool TouchableProxy::AcceptHover() {
    GameTouchable* target = touchable.get();
    return target && target->AcceptHover();
}

bool TouchableProxy::ReleaseOnTapEnded(GameTouch& touch) {
    GameTouchable* target = touchable.get();
    return target && target->ReleaseOnTapEnded(touch);
}

void TouchableProxy::OnTouchBegan(GameTouch& touch) {
    if (GameTouchable* target = touchable.get()) target->OnTouchBegan(touch);
}

void TouchableProxy::OnTouchMoved(GameTouch& touch) {
    if (GameTouchable* target = touchable.get()) target->OnTouchMoved(touch);
}

void TouchableProxy::OnTouchEnded(GameTouch& touch) {
    if (GameTouchable* target = touchable.get()) target->OnTouchEnded(touch);
}

void TouchableProxy::OnTouchCancelled(GameTouch& touch) {
    if (GameTouchable* target = touchable.get()) target->OnTouchCancelled(touch);
}

void TouchableProxy::OnTouchIsSingleTap(GameTouch& touch) {
    if (GameTouchable* target = touchable.get()) target->OnTouchIsSingleTap(touch);
}

void TouchableProxy::OnHover() {
    if (IHoverable* target = _hoverable.get()) target->OnHover();
}

ENG_REGISTER_TYPE(TouchableProxy);
