/*
 * Turns SDL events into entries of an InputFrame. Pointer positions go through ToPixels, which
 * relies on the sizes last given to SetSizes, and keys go through KeyFor. The pointer, the held
 * buttons and the finger state persist between calls, because one event tells only what changed
 * while each mouse entry carries the whole state. The left button feeds both the mouse and the
 * touch list, so the two must be updated together.
 */
#include "engine/app/SdlEventTranslator.h"

#include <SDL.h>

namespace eng {

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Sizes of zero or less become 1, since ToPixels divides by the window size. A missing pixel
    // size falls back to the window's, giving a scale of 1.
    _windowWidth = windowWidth > 0 ? windowWidth : 1;
    _windowHeight = windowHeight > 0 ? windowHeight : 1;
    _pixelWidth = pixelWidth > 0 ? pixelWidth : _windowWidth;
    _pixelHeight = pixelHeight > 0 ? pixelHeight : _windowHeight;
}

// With a 540x960 window over 1080x1920 pixels, (10, 959) gives (20, 0) and (10, 0) gives (20,
// 1918).
Vector2 SdlEventTranslator::ToPixels(float x, float y) const {
    const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    // SDL counts rows from the top; the top row of the window is the screen's last.
    return {x * sx, (static_cast<float>(_windowHeight) - 1.0f - y) * sy};
}

KeyCode SdlEventTranslator::KeyFor(int k) {
    switch (k) {
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: break;
    }
    // Counts on KeyCode keeping F1 to F12 consecutive: F5 is F1 + 4 in both sets.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // Printable keys and the few control keys share their ASCII codes with SDL.
    if (k > 0 && k < 128) {
        const auto key = static_cast<KeyCode>(k);
        // A code without a name is no key of the runtime, so it falls through to None.
        if (!KeyCodeName(key).empty()) return key;
    }
    return KeyCode::None;
}

bool SdlEventTranslator::Translate(const SDL_Event& e, InputFrame& out) {
    // Buttons are bits of a mask: left and right held make 3, and releasing the left leaves 2.
    // Other buttons give 0 and are turned down below.
    auto bit = [](Uint8 button) {
        switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
        }
    };
    switch (e.type) {
    case SDL_MOUSEMOTION:
        _pointer = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        out.mouse.push_back({_pointer, _buttons});
        if (_fingerDown) out.touches.push_back({0, TouchPhase::Moved, _pointer});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int b = bit(e.button.button);
        if (!b) return false;
        _pointer = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        _buttons = down ? (_buttons | b) : (_buttons & ~b);
        out.mouse.push_back({_pointer, _buttons});
        // Only a change of the finger state makes a touch entry, so a repeated press or a stray
        // release cannot begin or end a touch twice.
        if (b == 1 && down != _fingerDown) {
            _fingerDown = down;
            out.touches.push_back({0, down ? TouchPhase::Began : TouchPhase::Ended, _pointer});
        }
        return true;
    }
    case SDL_MOUSEWHEEL: {
        float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
        // A flipped wheel reports its values reversed; negating them restores the usual direction.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        out.scroll += Vector2(dx, dy);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat counts as handled but adds no entry, so a held key is one press.
        if (e.key.repeat) return true;
        const KeyCode key = KeyFor(e.key.keysym.sym);
        if (key == KeyCode::None) return false;
        out.keys.push_back({key, e.type == SDL_KEYDOWN});
        return true;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_ENTER: out.mousePresent = true; return true;
        case SDL_WINDOWEVENT_LEAVE: out.mousePresent = false; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Button releases outside the window never arrive: let go of everything.
            if (_fingerDown) out.touches.push_back({0, TouchPhase::Canceled, _pointer});
            // Both entries depend on the old state, so it is cleared only after they are written.
            if (_buttons) out.mouse.push_back({_pointer, 0});
            _fingerDown = false;
            _buttons = 0;
            return true;
        default: return false;
        }
    default: return false;
    }
}

} // namespace eng
