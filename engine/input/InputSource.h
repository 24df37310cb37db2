#pragma once
// Where the input state's events come from: the window's events, a replay
// file or a test. Once a frame the input state asks its source to fill in
// what happened since the previous frame, in the order it happened.
#include <optional>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace eng {

struct InputFrame {
    // A finger's report: Began for a new finger, Moved/Stationary while held,
    // Ended/Canceled when it lifts. The same finger may end and begin again
    // in one frame.
    struct TouchReport {
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position{0.0f};
    };
    // The pointer's position with the mask of held buttons (bit 0 left,
    // 1 right, 2 middle) after one mouse event.
    struct MouseReport {
        Vector2 position{0.0f};
        int buttons = 0;
    };
    struct KeyReport {
        KeyCode key = KeyCode::None;
        bool down = true;
    };

    std::vector<TouchReport> touches;
    std::vector<MouseReport> mouse;
    std::vector<KeyReport> keys;
    Vector2 scroll{0.0f};               // wheel notches this frame (+y away from the user)
    std::optional<bool> mousePresent;   // set when the source knows

    bool empty() const { return touches.empty() && mouse.empty() && keys.empty() && scroll == Vector2(0.0f) && !mousePresent; }
    void Clear() { *this = InputFrame(); }
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events since the previous poll to next (which starts empty).
    virtual void Poll(InputFrame& next) = 0;
};

} // namespace eng
