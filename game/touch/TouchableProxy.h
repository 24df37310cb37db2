#pragma once
// An extra collider that stands in for another touchable: it owns the touches
// that begin on it and forwards them to its target, which never becomes the
// owner itself.
#include "engine/core/Ref.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IHoverable.h"

namespace eng {
template <class T> class TypeBuilder;
class Collider;
}

class TouchableProxyAccessor;

class TouchableProxy : public GameTouchable, public IHoverable {
public:
    static void Reflect(eng::TypeBuilder<TouchableProxy>& t);

    // The touchable stood in for (set in the scene).
    eng::Ref<GameTouchable> touchable;

    eng::Collider* TargetCollider() const { return _collider.get(); }
    IHoverable* hoverable() const { return _hoverable.get(); }

    bool AcceptTouch(GameTouch& touch) override;
    bool AcceptHover() override;
    bool ReleaseOnTapEnded(GameTouch& touch) override;
    void OnTouchBegan(GameTouch& touch) override;
    void OnTouchMoved(GameTouch& touch) override;
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch& touch) override;
    void OnTouchIsSingleTap(GameTouch& touch) override;

    void OnHover() override;
    void OnHoverEnd() override {}

    void Start() override;

private:
    eng::Ref<IHoverable> _hoverable;
    eng::Ref<eng::Collider> _collider;
    eng::Ref<TouchableProxyAccessor> _accessor;
};
