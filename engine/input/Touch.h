#pragma once
// One finger on the screen as the input state reports it for a frame.
#include "engine/math/Math.h"

namespace eng {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.0f};        // pixels, origin at the bottom left
    Vector2 deltaPosition{0.0f};   // since the previous frame (zero in the frame it began)
    float deltaTime = 0.0f;        // the frame's unscaled delta (zero in the frame it began)
    int tapCount = 1;
};

// "Began", "Moved", ... and back (case ignored); false for an unknown name.
const char* TouchPhaseName(TouchPhase phase);
bool ParseTouchPhase(const char* name, TouchPhase& out);

} // namespace eng
