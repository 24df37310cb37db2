#pragma once
// The system mouse pointer: whether it is drawn and whether it is kept inside
// the window. The window applies these each frame; headless runs only record them.
namespace eng {

enum class CursorLockMode { None, Confined };

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static void Reset();
};

} // namespace eng
