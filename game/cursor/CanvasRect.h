#pragma once
// A rectangle on a screen canvas: the canvas's own (its size bounds what is
// placed on it) or a child's, placed by its anchored position and size in
// canvas units. The canvas's horizontal local scale turns pixels into units.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class CanvasRect : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CanvasRect>& t);

    eng::Vector2 anchoredPosition{0.0f};
    eng::Vector2 size{0.0f};

    float width() const { return size.x; }
    float height() const { return size.y; }
};
