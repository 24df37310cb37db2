#pragma once
// Switches of a layout node between portrait and landscape: its width
// (before every full relayout), whether it shows (the same), and its align
// mode and margins on one axis (once, when it wakes). The first two read the
// UI root's shape, the last the screen's; a square counts as portrait.
#include "engine/core/Ref.h"
#include "game/ui/UILayout.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class UILandscapeSizeOverride : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<UILandscapeSizeOverride>& t);
    UILayout::SizeMode portraitWidthMode = UILayout::SizeMode::Fixed;
    float portraitWidth = 0.0f;
    UILayout::SizeMode landscapeWidthMode = UILayout::SizeMode::Fixed;
    float landscapeWidth = 0.0f;
    void SetupLayout(UILayout& layout) override;
};

class UIDisableInLandscape : public UIViewController {
public:
    enum class Orientation { Portrait = 0, Landscape = 1 };
    static void Reflect(eng::TypeBuilder<UIDisableInLandscape>& t);
    Orientation enabledInOrientation = Orientation::Portrait;
    void SetupLayout(UILayout& layout) override;
};

class UILandscapeAlignmentOverride : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UILandscapeAlignmentOverride>& t);
    eng::Ref<UILayout> layout;
    UILayout::Axis axis = UILayout::Axis::X;
    UILayout::AlignMode portraitAlignMode = UILayout::AlignMode::ParentMin;
    float portraitMarginLower = 0.0f, portraitMarginUpper = 0.0f;
    UILayout::AlignMode landscapeAlignMode = UILayout::AlignMode::ParentMin;
    float landscapeMarginLower = 0.0f, landscapeMarginUpper = 0.0f;
    bool overrideForVelmora = false;
    UILayout::AlignMode velmoraPortraitAlignMode = UILayout::AlignMode::ParentMin;
    void Awake() override;
};

// Whether a node's UI root is wider than tall.
bool IsLandscapeRoot(const UILayout& layout);
