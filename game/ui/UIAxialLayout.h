#pragma once
// Stacking layouts: a horizontal one stacks its children (those active by
// their own flag) from its left edge rightwards, a vertical one from its
// top edge downwards. MatchParent children share what the others leave.
#include "game/ui/UILayout.h"

namespace eng { template <class T> class TypeBuilder; }

class UIAxialLayout : public UILayout {
public:
    static void Reflect(eng::TypeBuilder<UIAxialLayout>& t);

    void LayoutAlongAxis(Axis axis, AlignMode childAlignment);
};

class UIHorizontalLayout : public UIAxialLayout {
public:
    static void Reflect(eng::TypeBuilder<UIHorizontalLayout>& t);
    bool LayoutX() override;
};

class UIVerticalLayout : public UIAxialLayout {
public:
    static void Reflect(eng::TypeBuilder<UIVerticalLayout>& t);
    bool LayoutY() override;
};

// Gives every child an equal whole-unit share of its width, once; ForceUpdate
// does it again.
class UILinearLayout : public UILayout {
public:
    static void Reflect(eng::TypeBuilder<UILinearLayout>& t);

    bool finalisedLinearLayout = false;

    void Update() override;
    void ForceUpdate();
};
