/*
 * Pairs clicks by unscaled time, so pausing the game does not stretch the window.
 */
#include "game/cursor/DoubleTapButton.h"

#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"

void DoubleTapButton::Reflect(eng::TypeBuilder<DoubleTapButton>& t) { t.Base<eng::Behaviour>(); }

void DoubleTapButton::OnPointerClick(eng::PointerEventData&) {
    const float now = eng::Time::unscaledTime();
    if (now - _lastTap > RESET_TIME) _tapCount = 0;
    _lastTap = now;
    // The first click finds 0 and leaves 1; the second finds 1 and fires.
    if (_tapCount++ == 1) {
        for (const auto& listener : onClick) listener();
        _tapCount = 0;
    }
}

ENG_REGISTER_TYPE(DoubleTapButton);
