#pragma once
// What the touch hub asks of a drag handle (Dragger answers it) before it
// lets the handle glow under the mouse pointer. The hub reaches the handles
// through this interface only, so the touch library does not depend on the
// pieces' library.
class IDragHandle {
public:
    virtual ~IDragHandle() = default;
    // Whether the handle's target object carries a Draggable.
    virtual bool HasTargetDraggable() = 0;
    // Whether that Draggable exists and allows dragging now.
    virtual bool TargetAllowsDrag() = 0;
};
