#pragma once
// Moves its node's top or bottom margin by the screen's unsafe borders, once,
// on the first frame update: A is the unsafe height left beside the safe
// area and the cutout (C: the first cutout's height, else the safe area's
// lower edge), E the cutout's height, both in the UI root's units.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class SetLayoutMarginsFromSafeArea : public eng::Behaviour {
public:
    enum class OffsetSource { TopUnsafeBorderHeight = 0, BottomUnsafeBorderHeight = 1, MinimalTopUnsafeBorderHeight = 2 };
    static void Reflect(eng::TypeBuilder<SetLayoutMarginsFromSafeArea>& t);

    bool setTopMargin = false;
    OffsetSource topMarginOffsetSource = OffsetSource::TopUnsafeBorderHeight;
    bool setBottomMargin = false;
    OffsetSource bottomMarginOffsetSource = OffsetSource::BottomUnsafeBorderHeight;

    void Update() override;
    bool layoutInitialised() const { return _layoutInitialised; }

    struct Change {
        bool top = false, bottom = false;
        float topDelta = 0.0f, bottomDelta = 0.0f;
    };
    // The margin changes for a screen of height H pixels with safe area S,
    // cutout height C (or none) and a UI root R units high. A screen with no
    // height changes nothing.
    static Change Compute(float screenHeight, eng::Rect safeArea, const float* cutoutHeight, float rootHeight, bool setTop,
                          OffsetSource topSource, bool setBottom, OffsetSource bottomSource);

private:
    bool _layoutInitialised = false;
};
