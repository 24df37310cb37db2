/*
 * Collects pushed events in one pending frame, which Poll hands over before starting an empty one.
 * The held fingers' positions, the pointer position and the button mask outlive the poll, because
 * later calls such as TouchUp(finger) or MouseDown build their reports from them.
 */
#include "engine/input/TestInputSource.h"

namespace eng {

void TestInputSource::PushTouch(int finger, TouchPhase phase, Vector2 position) {
    _next.touches.push_back({finger, phase, position});
    // A lifted finger is forgotten, so _fingers holds just those still down, each at its latest
    // position.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) _fingers.erase(finger);
    else _fingers[finger] = position;
}

void TestInputSource::TouchDown(int finger, Vector2 position) { PushTouch(finger, TouchPhase::Began, position); }
void TestInputSource::TouchMove(int finger, Vector2 position) { PushTouch(finger, TouchPhase::Moved, position); }
void TestInputSource::TouchUp(int finger, Vector2 position) { PushTouch(finger, TouchPhase::Ended, position); }

void TestInputSource::TouchUp(int finger) {
    auto it = _fingers.find(finger);
    // A finger that is not down has no stored position and is reported at (0, 0).
    PushTouch(finger, TouchPhase::Ended, it == _fingers.end() ? Vector2(0.0f) : it->second);
}

void TestInputSource::TouchCancel(int finger) {
    auto it = _fingers.find(finger);
    PushTouch(finger, TouchPhase::Canceled, it == _fingers.end() ? Vector2(0.0f) : it->second);
}

void TestInputSource::MouseMove(Vector2 position) {
    _mouse = position;
    _next.mouse.push_back({_mouse, _buttons});
}

void TestInputSource::MouseDown(int button) {
    // Bits 0 to 30 keep the mask of a 32-bit int non-negative.
    if (button < 0 || button > 30) return;
    _buttons |= 1 << button;
    _next.mouse.push_back({_mouse, _buttons});
}

void TestInputSource::MouseUp(int button) {
    if (button < 0 || button > 30) return;
    _buttons &= ~(1 << button);
    _next.mouse.push_back({_mouse, _buttons});
}

void TestInputSource::Wheel(float notchesY, float notchesX) { _next.scroll += Vector2(notchesX, notchesY); }
void TestInputSource::SetMousePresent(bool present) { _next.mousePresent = present; }

void TestInputSource::KeyDown(KeyCode key) { _next.keys.push_back({key, true}); }
void TestInputSource::KeyUp(KeyCode key) { _next.keys.push_back({key, false}); }

void TestInputSource::KeyPress(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void TestInputSource::Poll(InputFrame& next) {
    next = std::move(_next);
    // Moving copies plain values such as scroll and leaves them in place, so without this the same
    // wheel movement would be delivered again next frame.
    _next.Clear();
}

} // namespace eng
