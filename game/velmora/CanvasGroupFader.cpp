/*
 * Runs the fade as a routine that works out alpha from elapsed game time on each frame, so its
 * length does not depend on the frame rate.
 */
#include "game/velmora/CanvasGroupFader.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/ui/UIImage.h"

namespace CorvaneCommon::VelmoraGames {

void CanvasGroupFader::Reflect(eng::TypeBuilder<CanvasGroupFader>& t) {
    t.Base<eng::Behaviour>()
        .Field("_canvasGroup", &CanvasGroupFader::_canvasGroup)
        .Field("_fadeDuration", &CanvasGroupFader::_fadeDuration);
}

void CanvasGroupFader::Awake() {
    if (!_canvasGroup) _canvasGroup = gameObject()->GetComponent<UIImage>();
}

void CanvasGroupFader::SetAlpha(float alpha) {
    _alpha = alpha;
    if (_canvasGroup) _canvasGroup->color.a = alpha;
}

eng::Routine CanvasGroupFader::StartFade() {
    SetAlpha(1);
    co_yield eng::Seconds{1};
    const float start = eng::Time::time();
    const float end = start + _fadeDuration;
    while (eng::Time::time() <= end) {
        // A zero duration gives t = 1 at once instead of dividing by zero. With a duration of 2
        // and 0.5 elapsed, alpha is 0.75.
        const float t = _fadeDuration > 0 ? (eng::Time::time() - start) / _fadeDuration : 1.0f;
        SetAlpha(t < 0 ? 1.0f : 1.0f - std::min(t, 1.0f));
        co_yield eng::NextFrame{};
    }
    // The last frame of the loop may fall short of the end, so zero is set outright.
    SetAlpha(0);
}

ENG_REGISTER_TYPE_AS(CanvasGroupFader, "CanvasGroupFader");

} // namespace CorvaneCommon::VelmoraGames
