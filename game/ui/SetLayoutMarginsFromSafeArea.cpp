/*
 * Shifts a layout node's vertical margins once, to make room for screen borders. Update gathers
 * the screen's values and the root height, hands them to Compute, which touches no state, and adds
 * the resulting deltas to the node before laying it out again.
 */
#include "game/ui/SetLayoutMarginsFromSafeArea.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"

void SetLayoutMarginsFromSafeArea::Reflect(eng::TypeBuilder<SetLayoutMarginsFromSafeArea>& t) {
    t.Base<eng::Behaviour>()
        .Field("setTopMargin", &SetLayoutMarginsFromSafeArea::setTopMargin)
        .Field("topMarginOffsetSource", &SetLayoutMarginsFromSafeArea::topMarginOffsetSource)
        .Field("setBottomMargin", &SetLayoutMarginsFromSafeArea::setBottomMargin)
        .Field("bottomMarginOffsetSource", &SetLayoutMarginsFromSafeArea::bottomMarginOffsetSource);
}

SetLayoutMarginsFromSafeArea::Change SetLayoutMarginsFromSafeArea::Compute(float H, eng::Rect S, const float* cutout,
                                                                           float R, bool setTop, OffsetSource topSource,
                                                                           bool setBottom, OffsetSource bottomSource) {
    Change out;
    if (H <= 0.0f) return out;
    const float C = cutout ? *cutout : S.y;
    // Heights are divided by H and multiplied by R to turn pixels into root units. With H 2400,
    // S.height 2200, C 80 and R 1200, A is 120 / 2400 * 1200 = 60 and E is 40.
    const float A = (H - (S.height + C)) / H * R;
    const float E = C / H * R;
    // Half of A serves the bottom's minimal case, unless the top's minimal case replaces it below;
    // the top block must therefore run first.
    float half = eng::math::RoundHalfEven(A * 0.5f);
    if (setTop && C > 0.0f) {
        out.top = true;
        switch (topSource) {
        case OffsetSource::TopUnsafeBorderHeight: out.topDelta = A; break;
        case OffsetSource::BottomUnsafeBorderHeight: out.topDelta = -E; break;
        case OffsetSource::MinimalTopUnsafeBorderHeight: {
            // With C 80, R 1200 and H 2400 this is 80 * 0.5 * 0.6 = 24.
            const float m = eng::math::RoundHalfEven(C * (R / H) * 0.6f);
            out.topDelta = m;
            half = m;
            break;
        }
        }
    }
    if (setBottom && S.height + C < H) {
        out.bottom = true;
        switch (bottomSource) {
        case OffsetSource::TopUnsafeBorderHeight: out.bottomDelta = -A; break;
        case OffsetSource::BottomUnsafeBorderHeight: out.bottomDelta = E; break;
        case OffsetSource::MinimalTopUnsafeBorderHeight: out.bottomDelta = -half; break;
        }
    }
    return out;
}

void SetLayoutMarginsFromSafeArea::Update() {
    if (_layoutInitialised) return;
    // Set before the lookup, so an object without a UILayout also uses up its only attempt.
    _layoutInitialised = true;
    UILayout* node = gameObject()->GetComponent<UILayout>();
    if (!node) return;
    const UICamera* root = node->rootLayout();
    const float R = root ? root->layoutHeight : node->layoutHeight;
    const auto& cutouts = eng::Screen::cutouts();
    const float cutout = cutouts.empty() ? 0.0f : cutouts.front().height;
    // Null means no cutout and makes Compute use the safe area's y; a listed cutout of height 0 is
    // passed on and counts as C = 0.
    const Change c = Compute(static_cast<float>(eng::Screen::height()), eng::Screen::safeArea(),
                             cutouts.empty() ? nullptr : &cutout, R, setTopMargin, topMarginOffsetSource, setBottomMargin,
                             bottomMarginOffsetSource);
    // Deltas are added to the authored margins, so a second run would shift them twice.
    if (c.top) node->layoutMarginTop += c.topDelta;
    if (c.bottom) node->layoutMarginBottom += c.bottomDelta;
    if (c.top || c.bottom) {
        node->Relayout();
        node->UpdateIsFinalised();
    }
}

ENG_REGISTER_ENUM(SetLayoutMarginsFromSafeArea::OffsetSource,
                  {{"TopUnsafeBorderHeight", SetLayoutMarginsFromSafeArea::OffsetSource::TopUnsafeBorderHeight},
                   {"BottomUnsafeBorderHeight", SetLayoutMarginsFromSafeArea::OffsetSource::BottomUnsafeBorderHeight},
                   {"MinimalTopUnsafeBorderHeight", SetLayoutMarginsFromSafeArea::OffsetSource::MinimalTopUnsafeBorderHeight}});
ENG_REGISTER_TYPE(SetLayoutMarginsFromSafeArea);
