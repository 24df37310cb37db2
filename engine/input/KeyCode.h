#pragma once
// Keyboard keys. Printable keys carry their ASCII code (letters lower case);
// the others are numbered from 256. The back key of a phone arrives as Escape.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    Backquote = BackQuote,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 256, DownArrow, RightArrow, LeftArrow,
    Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    KeypadEnter,
    Last // one past the highest key code
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Last);

// The key's name ("Escape", "A", "F1", "UpArrow", "BackQuote"), or "" for a value without one.
std::string KeyCodeName(KeyCode key);
// A key by name, ignoring case; a single letter or digit also names its key.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// Every named key, in code order.
const std::vector<KeyCode>& AllKeyCodes();

} // namespace eng
