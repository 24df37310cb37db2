#pragma once
// The base of the handles the player grabs to move a piece: it turns the
// touch callbacks into a drag protocol and forwards start, snap and end to the
// Draggable on its target object.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IDragHandle.h"
#include "game/touch/IHoverable.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
}

class Draggable;
class MaterialInstantiator;

// Handles glow while held (full) or hovered (half); the glow is a float
// shader property of their material copies and fades at 2 per second.
class Dragger : public GameTouchable, public IHoverable, public IDragHandle {
public:
    static void Reflect(eng::TypeBuilder<Dragger>& t);

    Dragger();

    bool showTouchIndicator() const override { return canShowTouchIndicator && _dragging; }
    void OnTouchBegan(GameTouch& touch) override;
    void OnTouchMoved(GameTouch& touch) override;
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch& touch) override;

    // ---- appended after the touchable's twelve, in slot order ----
    void OnHover() override;
    void OnHoverEnd() override {}
    virtual eng::GameObject* targetObject() = 0;
    // The Draggable on targetObject, cached once found.
    virtual Draggable* targetDraggable();
    virtual void CancelDrag() { Snap(); }
    virtual void StartDrag(eng::Vector3 position);
    virtual void Drag(eng::Vector3 /*position*/, eng::Vector3 /*delta*/) {}
    virtual void Snap();
    virtual void EndSnapping();

    // What the touch hub asks before it lets the handle glow.
    bool HasTargetDraggable() override { return targetDraggable() != nullptr; }
    bool TargetAllowsDrag() override;

    bool dragging() const { return _dragging; }
    bool snapping() const { return _snapping; }

    void GlowFull() { SetGlow(1.0f); }
    void GlowHalf() { SetGlow(0.5f); }
    // Fades the glow by 2 per second; subclasses call it every frame while not dragging.
    void GlowDecrease();
    float glowAmount() const { return _glowAmount; }

    eng::Ref<MaterialInstantiator> glowingMatInstr;
    std::vector<eng::Ref<MaterialInstantiator>> extraGlowers;
    // The float shader property carrying the glow; "_Blend" when empty.
    std::string customBlendParam;

protected:
    bool _snapping = false;
    bool _dragging = false;

private:
    void SetGlow(float value);
    void CheckBlendString();
    void SetMaterialGlowValues(float glowAmount);

    float _glowAmount = 0.0f;
    eng::Ref<Draggable> _targetDraggable;
};
