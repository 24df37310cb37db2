#pragma once
// The registry of the proxies that stand in for one touchable; the proxies
// add it to their target's object.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Collider;
}

class TouchableProxy;

class TouchableProxyAccessor : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TouchableProxyAccessor>& t);

    // Appends (no duplicate check).
    void AddTouchableProxy(TouchableProxy* proxy);
    // Enable / Disable on every proxy in list order.
    void EnableTouchableProxies();
    void DisableTouchableProxies();
    int GetNumProxies() const { return static_cast<int>(_touchableProxies.size()); }
    // The collider of the proxy at that index; none when the index is not below the count.
    eng::Collider* GetColliderOfTouchableProxyAtIndex(int index) const;

    const std::vector<eng::Ref<TouchableProxy>>& touchableProxies() const { return _touchableProxies; }

private:
    std::vector<eng::Ref<TouchableProxy>> _touchableProxies;
};
