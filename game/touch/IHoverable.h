#pragma once
// What the mouse pointer hovers in landscape play: the hub calls OnHover while
// the pointer rests on the implementer and, for UI hoverables, OnHoverEnd
// when it leaves.
class IHoverable {
public:
    virtual ~IHoverable() = default;
    virtual void OnHover() = 0;
    virtual void OnHoverEnd() = 0;
};
