#pragma once
// A node of the UI layout tree: a component whose children are the UILayout
// components of its child objects. It measures its width and height from its
// size modes (x pass, then y pass, repeated until every node is final),
// aligns itself inside its parent by align modes and margins, writes the
// result into its object's world position, and hands its rectangle to its
// content widget and its touch area. UI space is the UI camera's world
// space; a node's rectangle is centred on its object.
//
// A finalised tree costs one walk of flags a frame: Layout returns at once.
// A node whose clip plays stays unfinalised while it plays and for one frame
// after, so clip-driven fields (opacity) reach the content widgets.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UICamera;
class UILayoutContent;
class UITouchable;
class GameTouch;

class UILayout : public eng::Behaviour {
public:
    enum class SizeMode { MatchParent = 0, WrapContent = 1, Fixed = 2 };
    enum class HorizontalAlignMode { ParentLeft = 0, ParentCentre = 1, ParentRight = 2 };
    enum class VerticalAlignMode { ParentTop = 0, ParentCentre = 1, ParentBottom = 2 };
    enum class AlignMode { ParentMin = 0, ParentCentre = 1, ParentMax = 2 };
    enum class Margin { Lower = 0, Upper = 1 };
    enum class Axis { X = 0, Y = 1 };

    // Whole passes Layout runs before it gives up on a node that never
    // reports final (a settled tree needs two or three).
    static constexpr int kMaxLayoutPasses = 64;

    static void Reflect(eng::TypeBuilder<UILayout>& t);

    SizeMode layoutWidthMode = SizeMode::Fixed;
    float layoutWidth = 0.0f;
    SizeMode layoutHeightMode = SizeMode::Fixed;
    float layoutHeight = 0.0f;
    float layoutMarginTop = 0.0f, layoutMarginBottom = 0.0f, layoutMarginLeft = 0.0f, layoutMarginRight = 0.0f;
    HorizontalAlignMode horizontalAlignMode = HorizontalAlignMode::ParentLeft;
    VerticalAlignMode verticalAlignMode = VerticalAlignMode::ParentTop;
    float opacity = 1.0f;
    float layoutHeightScale = 1.0f;

    void Awake() override;

    // ---- the tree ----
    void FindChildren();
    void OnSpawnedAtRuntime() { FindChildren(); }
    void AddChild(UILayout* layout);
    UILayout* RemoveChild(int index);
    UILayout* GetChild(int index) const;
    int childLayoutCount() const { return static_cast<int>(_childLayouts.size()); }
    const std::vector<eng::Ref<UILayout>>& childLayouts() const { return _childLayouts; }
    const std::vector<eng::Ref<UILayout>>& childZOrder() const { return _childZOrder; }
    void UpdateChildZOrder();
    UICamera* rootLayout() const { return _rootLayout.get(); }
    UILayout* parentLayout() const { return _parentLayout.get(); }
    UILayoutContent* content() const { return _content.get(); }
    UITouchable* touchable() const { return _touchable.get(); }
    eng::Animation* animationComponent() const { return _animationComponent.get(); }

    // ---- measuring and arranging ----
    // Lays out the subtree; nothing when finalised or when a size mode is MatchParent.
    void Layout();
    void Unfinalise();
    // Unfinalises the subtree and lays it out again.
    void Relayout();
    bool UpdateIsFinalised();
    virtual bool LayoutX();
    virtual bool LayoutY();
    virtual bool GetContentWidth(float& width);
    virtual bool GetContentHeight(float& height);
    bool Layout(Axis axis) { return axis == Axis::X ? LayoutX() : LayoutY(); }
    void ApplyPositions(float parentOpacity);
    void AlignX();
    void AlignY();
    bool isFinalised() const { return _layoutFinalised; }
    bool widthFinalised() const { return _widthFinalised; }
    bool heightFinalised() const { return _heightFinalised; }
    // Whether the last Layout from this node was refused (MatchParent inside
    // WrapContent) or stopped at the pass limit.
    bool layoutFailed() const { return _layoutFailed; }
    // The whole passes the last Layout from this node ran.
    int lastPassCount() const { return _lastPassCount; }

    // ---- axis-neutral access ----
    SizeMode GetSizeMode(Axis axis) const { return axis == Axis::X ? layoutWidthMode : layoutHeightMode; }
    void SetSizeMode(Axis axis, SizeMode mode) { (axis == Axis::X ? layoutWidthMode : layoutHeightMode) = mode; }
    float GetSize(Axis axis) const { return axis == Axis::X ? layoutWidth : layoutHeight; }
    void SetSize(Axis axis, float size) { (axis == Axis::X ? layoutWidth : layoutHeight) = size; }
    void SetAlignMode(Axis axis, AlignMode mode);
    void SetMargin(Axis axis, Margin margin, float value);
    float GetMargin(Axis axis, Margin margin) const;

    // ---- the rectangle ----
    eng::Vector2 layoutSize() const { return {layoutWidth, layoutHeight}; }
    float left() const { return _centre.x - layoutWidth * 0.5f; }
    float right() const { return _centre.x + layoutWidth * 0.5f; }
    float bottom() const { return _centre.y - layoutHeight * 0.5f; }
    float top() const { return _centre.y + layoutHeight * 0.5f; }
    eng::Vector3 centre() const { return _centre; }
    void SetCentre(eng::Vector3 c);
    void SetPosX(float x);
    void SetPosY(float y);
    float GetLayoutOpacity() const;
    eng::Vector2 anchorParentOffset() const { return _anchorParentOffset; }

    void OnLanguageChanged();
    void SanityCheck() const;

    // The UI hit test's walk (own touchable first, then the children by z).
    UITouchable* FindTouchHandler(eng::Vector3 point, GameTouch& touch);

protected:
    // The share of a stack along an axis is written by the stacking layouts.
    friend class UIAxialLayout;
    friend class UILinearLayout;
    bool _widthFinalised = false, _heightFinalised = false;
    bool _xLayoutFinalised = false, _yLayoutFinalised = false;
    bool _layoutFinalised = false;
    // The root of the tree; the root itself is its own.
    eng::Ref<UICamera> _rootLayout;

private:
    bool LayoutAxis(Axis axis);
    bool GetContentSize(Axis axis, float& size);
    void Align(Axis axis);
    void ReloadCentre();
    // The touch area and clip on this node's object, once each is there.
    void FindOwnComponents();
    void RunPasses();

    eng::Ref<UILayout> _parentLayout;
    std::vector<eng::Ref<UILayout>> _childLayouts;
    std::vector<eng::Ref<UILayout>> _childZOrder;
    eng::Vector2 _anchorParentOffset{0.0f, 0.0f};
    eng::Ref<UILayoutContent> _content;
    eng::Ref<UITouchable> _touchable;
    eng::Vector3 _centre{0.0f};
    eng::Ref<eng::Animation> _animationComponent;
    bool _hasAnimation = false;
    bool _isAnimating = false;
    bool _layoutFailed = false;
    bool _reportedFailure = false;
    int _lastPassCount = 0;
};
