#pragma once
// The soft cursor as the touch hub and photo mode see it (landscape play with a mouse).
#include "engine/math/Math.h"

class ICursorListener {
public:
    virtual ~ICursorListener() = default;
    virtual void EnableGameCursor() = 0;
    virtual void DisableGameCursor() = 0;
    virtual void EnableUICursor() = 0;
    virtual void DisableUICursor() = 0;
    virtual void ShowClickedCursor() = 0;
    virtual void ShowDefaultCursor() = 0;
    virtual void OnUpdate(eng::Vector2 mouseScreenPosition) = 0;
    virtual void SetIsOverUI(bool state) = 0;
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;
};
