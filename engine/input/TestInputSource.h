#pragma once
// An input source that tests fill by hand: everything pushed is delivered
// with the next frame, in the order pushed.
//
//   auto& in = Input::UseSource<TestInputSource>();
//   in.TouchDown(0, {10, 20});
//   World::Get().RunFrame(1.0f / 60);   // Input::GetTouch(0).phase == Began
#include <map>

#include "engine/input/InputSource.h"

namespace eng {

class TestInputSource : public InputSource {
public:
    void TouchDown(int finger, Vector2 position);
    void TouchMove(int finger, Vector2 position);
    // Lifts the finger where it is, or at the given position.
    void TouchUp(int finger);
    void TouchUp(int finger, Vector2 position);
    void TouchCancel(int finger);
    void PushTouch(int finger, TouchPhase phase, Vector2 position);

    void MouseMove(Vector2 position);
    void MouseDown(int button = 0);
    void MouseUp(int button = 0);
    void Wheel(float notchesY, float notchesX = 0.0f);
    void SetMousePresent(bool present);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down and up within the next frame.
    void KeyPress(KeyCode key);

    bool pending() const { return !_next.empty(); }
    void Poll(InputFrame& next) override;

private:
    InputFrame _next;
    std::map<int, Vector2> _fingers;
    Vector2 _mouse{0.0f};
    int _buttons = 0;
};

} // namespace eng
