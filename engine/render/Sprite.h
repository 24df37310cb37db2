#pragma once
// A rectangle of a texture drawn as a quad: rect in texture pixels, pivot
// as a fraction of the rect (0.5, 0.5 is the centre), pixelsPerUnit pixels
// to one world unit.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

namespace eng {

class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The quad in the sprite's local space (x, y; z = 0), pivot at the origin.
    Bounds bounds() const;
    // Texture coordinates of the rect's corners: (u min, v min, u max, v max).
    Vector4 uvRect() const;
};

} // namespace eng
