#pragma once
// What the scene root and the touch hub ask of the camera rig on the main
// camera. The rig builds on touch and the pieces, so they reach it through
// this interface rather than by its type.
#include "engine/math/Math.h"

class ICameraRig {
public:
    virtual ~ICameraRig() = default;
    // The size of the rig's pan bounds, or null while it has none.
    virtual const eng::Vector2* PanBoundsSize() const = 0;
    // Whether photo mode's free zoom is on.
    virtual bool AllowsFreeZoom() const = 0;
    // The hub's hover pass: whether the pointer is over the level (true) or the UI.
    virtual void SetHasMouseWheelFocus(bool value) = 0;
};
