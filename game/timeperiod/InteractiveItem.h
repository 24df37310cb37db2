#pragma once
// A tappable scene item: a tap that ends on it triggers it. Subclasses add
// what the trigger does after its sound and animation hooks.
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }

class InteractiveItem : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<InteractiveItem>& t);

    InteractiveItem();

    void OnTouchEnded(GameTouch& touch) override;

    // ---- appended after the touchable's twelve, in slot order ----
    virtual void Trigger();
    virtual void PlaySound() {}
    virtual void PlayAnimation() {}
};
