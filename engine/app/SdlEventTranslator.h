#pragma once
// What SDL's mouse and keyboard events mean for the input state. The left
// mouse button is also one finger (finger id 0): pressing it begins a touch,
// moving while it is held moves it, releasing it ends it, and losing the
// window's focus while it is held cancels it. Escape (and a keyboard's
// browser-back key) is the back key. Positions are the drawable's pixels
// from the bottom left, whatever SDL's window units are.
#include "engine/input/InputSource.h"

union SDL_Event;

namespace eng {

class SdlEventTranslator {
public:
    // The window's size in SDL's units and in drawable pixels (they differ on dense screens).
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Appends what the event means to out; false when it is not an input event.
    bool Translate(const SDL_Event& event, InputFrame& out);

    // The runtime's key for an SDL key code, KeyCode::None for keys it has no name for.
    static KeyCode KeyFor(int sdlKeycode);

    Vector2 ToPixels(float x, float y) const;
    bool fingerDown() const { return _fingerDown; }

private:
    int _windowWidth = 1, _windowHeight = 1;
    int _pixelWidth = 1, _pixelHeight = 1;
    int _buttons = 0;
    bool _fingerDown = false;
    Vector2 _pointer{0.0f};
};

} // namespace eng
