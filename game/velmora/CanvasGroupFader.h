#pragma once
// The sign-in splash's fade: the splash shows at full alpha for one second of
// game time, then fades to nothing over `_fadeDuration` seconds. The alpha
// drives the splash image's colour (the image on this object when none is
// set).
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class UIImage;

namespace CorvaneCommon::VelmoraGames {

class CanvasGroupFader : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CanvasGroupFader>& t);

    eng::Ref<UIImage> _canvasGroup;
    float _fadeDuration = 1;

    float alpha() const { return _alpha; }
    // The fade; callers yield it and wait for its end.
    eng::Routine StartFade();

    void Awake() override;

private:
    void SetAlpha(float alpha);
    float _alpha = 1;
};

} // namespace CorvaneCommon::VelmoraGames
