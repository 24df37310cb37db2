/*
 * Picks portrait or landscape values for a layout node. Two of the controllers act in SetupLayout
 * and judge by the shape of the node's UI root; the third acts once in Awake and judges by the
 * screen. They write settings into the node or switch its object on or off, and none of them runs
 * a layout, so the new values show when the node is next laid out.
 */
#include "game/ui/UILandscapeOverrides.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ui/UICamera.h"

bool IsLandscapeRoot(const UILayout& layout) {
    const UILayout* root = layout.rootLayout();
    // Outside a UI root the top of the tree stands in for it.
    if (!root)
        for (root = &layout; root->parentLayout();) root = root->parentLayout();
    // A root of 1920 x 1080 is landscape; 1000 x 1000 is not, as the comparison is strict.
    return root->layoutWidth > root->layoutHeight;
}

void UILandscapeSizeOverride::Reflect(eng::TypeBuilder<UILandscapeSizeOverride>& t) {
    t.Base<UIViewController>()
        .Field("portraitWidthMode", &UILandscapeSizeOverride::portraitWidthMode)
        .Field("portraitWidth", &UILandscapeSizeOverride::portraitWidth)
        .Field("landscapeWidthMode", &UILandscapeSizeOverride::landscapeWidthMode)
        .Field("landscapeWidth", &UILandscapeSizeOverride::landscapeWidth);
}

void UILandscapeSizeOverride::SetupLayout(UILayout& layout) {
    const bool landscape = IsLandscapeRoot(layout);
    // Mode and width change together, since the width is a given size in Fixed mode but is
    // overwritten by measuring in the other modes.
    layout.layoutWidthMode = landscape ? landscapeWidthMode : portraitWidthMode;
    layout.layoutWidth = landscape ? landscapeWidth : portraitWidth;
}

void UIDisableInLandscape::Reflect(eng::TypeBuilder<UIDisableInLandscape>& t) {
    t.Base<UIViewController>().Field("enabledInOrientation", &UIDisableInLandscape::enabledInOrientation);
}

void UIDisableInLandscape::SetupLayout(UILayout& layout) {
    // The object is active when the two tests agree: set to Portrait under a portrait root, both
    // are false and it shows; under a landscape root they differ and it hides.
    layout.gameObject()->SetActive((enabledInOrientation == Orientation::Landscape) == IsLandscapeRoot(layout));
}

void UILandscapeAlignmentOverride::Reflect(eng::TypeBuilder<UILandscapeAlignmentOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("layout", &UILandscapeAlignmentOverride::layout)
        .Field("axis", &UILandscapeAlignmentOverride::axis)
        .Field("portraitAlignMode", &UILandscapeAlignmentOverride::portraitAlignMode)
        .Field("portraitMarginLower", &UILandscapeAlignmentOverride::portraitMarginLower)
        .Field("portraitMarginUpper", &UILandscapeAlignmentOverride::portraitMarginUpper)
        .Field("landscapeAlignMode", &UILandscapeAlignmentOverride::landscapeAlignMode)
        .Field("landscapeMarginLower", &UILandscapeAlignmentOverride::landscapeMarginLower)
        .Field("landscapeMarginUpper", &UILandscapeAlignmentOverride::landscapeMarginUpper)
        .Field("overrideForVelmora", &UILandscapeAlignmentOverride::overrideForVelmora)
        .Field("velmoraPortraitAlignMode", &UILandscapeAlignmentOverride::velmoraPortraitAlignMode);
}

void UILandscapeAlignmentOverride::Awake() {
    UILayout* node = layout.get();
    if (!node) return;
    // The screen is read directly, so the choice does not need the layout tree to be linked yet.
    const bool landscape = eng::Screen::width() > eng::Screen::height();
    // The Velmora switch replaces the align mode in portrait alone. Landscape ignores it, and the
    // portrait margins below apply with or without it.
    node->SetAlignMode(axis, landscape ? landscapeAlignMode : (overrideForVelmora ? velmoraPortraitAlignMode : portraitAlignMode));
    node->SetMargin(axis, UILayout::Margin::Lower, landscape ? landscapeMarginLower : portraitMarginLower);
    node->SetMargin(axis, UILayout::Margin::Upper, landscape ? landscapeMarginUpper : portraitMarginUpper);
}

ENG_REGISTER_ENUM(UIDisableInLandscape::Orientation, {{"Portrait", UIDisableInLandscape::Orientation::Portrait},
                                                      {"Landscape", UIDisableInLandscape::Orientation::Landscape}});
ENG_REGISTER_TYPE(UILandscapeSizeOverride);
ENG_REGISTER_TYPE(UIDisableInLandscape);
ENG_REGISTER_TYPE(UILandscapeAlignmentOverride);
