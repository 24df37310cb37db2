/*
 * Holds the requested pointer visibility and lock mode in two variables that start as visible and
 * unlocked, and puts both back on a runtime reset.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Reset.h"

namespace eng {
namespace {
bool s_visible = true;
CursorLockMode s_lock = CursorLockMode::None;
const ResetRegistration s_reset(0, [] { Cursor::Reset(); });
} // namespace

bool Cursor::visible() { return s_visible; }
void Cursor::SetVisible(bool visible) { s_visible = visible; }
CursorLockMode Cursor::lockState() { return s_lock; }
void Cursor::SetLockState(CursorLockMode mode) { s_lock = mode; }
void Cursor::Reset() {
    s_visible = true;
    s_lock = CursorLockMode::None;
}

} // namespace eng
