/*
 * Keeps the list of proxies standing in for one touchable, so that they can be switched on or off
 * together and their colliders reached by index.
 */
#include "game/touch/TouchableProxyAccessor.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "game/touch/TouchableProxy.h"

void TouchableProxyAccessor::Reflect(eng::TypeBuilder<TouchableProxyAccessor>& t) {
    t.Base<eng::Behaviour>().Field("_touchableProxies", &TouchableProxyAccessor::_touchableProxies);
}

// Proxies are appended in the order they register, which fixes their indices.
void TouchableProxyAccessor::AddTouchableProxy(TouchableProxy* proxy) { _touchableProxies.emplace_back(proxy); }

void TouchableProxyAccessor::EnableTouchableProxies() {
    // A copy: a proxy's reaction may register another one.
    auto proxies = _touchableProxies;
    for (auto& proxy : proxies)
        if (proxy) proxy->Enable();
}

void TouchableProxyAccessor::DisableTouchableProxies() {
    // Copied for the same reason as when enabling.
    auto proxies = _touchableProxies;
    for (auto& proxy : proxies)
        if (proxy) proxy->Disable();
}

// Returns null for an index out of range, for a proxy that is gone and for one without a collider.
eng::Collider* TouchableProxyAccessor::GetColliderOfTouchableProxyAtIndex(int index) const {
    if (index < 0 || index >= GetNumProxies()) return nullptr;
    TouchableProxy* proxy = _touchableProxies[static_cast<std::size_t>(index)].get();
    return proxy ? proxy->TargetCollider() : nullptr;
}

ENG_REGISTER_TYPE(TouchableProxyAccessor);
