#pragma once
// The touch area of a UI layout node: the node's rectangle grown by
// touchMargin on every side, in UI space. The UI hit test asks it first;
// the touch hub then delivers the touch's phases to it.
#include "engine/math/Math.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }

class UILayout;

class UITouchable : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<UITouchable>& t);

    // The widest a margin may be in landscape, where the areas sit closer together.
    static constexpr float kLandscapeMaxTouchMargin = 16.0f;

    float touchMargin = 64.0f;
    // The lowest layout opacity at which the area still takes touches.
    float touchableOpacity = 1.0f;

    void Start() override;

    void UpdateTouchRect(UILayout& layout);
    using GameTouchable::AcceptTouch;
    using GameTouchable::AcceptHover;
    bool AcceptTouch(eng::Vector2 point, GameTouch& touch);
    bool AcceptHover(eng::Vector2 point);
    const eng::Rect& touchRect() const { return _touchRect; }
    void SetTouchRect(eng::Rect r) { _touchRect = r; }

    // Whether the point lies deeper inside A than inside B along one axis:
    // y when one of them is wider than tall and their x ranges overlap, else
    // the axis along which their centres lie further apart.
    static bool PosMoreInAThanB(eng::Vector3 pos, const eng::Rect& a, const eng::Rect& b);

protected:
    // Whether the opacity, activity and rectangle tests let the point through.
    bool Reaches(eng::Vector2 point) const;
    eng::Rect _touchRect{0.0f, 0.0f, 0.0f, 0.0f};
};
