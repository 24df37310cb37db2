#pragma once
// The content widget of a layout node (an image or a text): told the node's
// rectangle and opacity by the arranging pass.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UILayout;

// How far apart two colours are, squared over all four channels; content
// widgets rewrite a colour only when it moved by 1e-10 or more.
inline float ColourDistanceSquared(eng::Color a, eng::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}
inline constexpr float kColourTolerance = 1e-10f;

class UILayoutContent : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UILayoutContent>& t);

    // The natural size the node wraps to.
    virtual eng::Vector2 contentSize() const { return {0.0f, 0.0f}; }
    virtual void SetSize(eng::Vector2) {}
    virtual eng::Vector2 size() const { return {0.0f, 0.0f}; }
    virtual void SetOpacity(float) {}
    virtual void UpdateRect(UILayout&) {}
    virtual void OnLanguageChanged() {}
};

// The hooks of a page controller: InitContent once when the UI root starts,
// SetupLayout before every full relayout.
class UIViewController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UIViewController>& t);

    virtual void SetupLayout(UILayout&) {}
    virtual void InitContent(UILayout&) {}
};

// Marks the object a scene's UI hangs under; no behaviour.
class UIScene : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UIScene>& t);
};
