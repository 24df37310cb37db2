#pragma once
// Draws a sprite as a quad in the object's x-y plane, tinted by colour,
// mirrored by flipX / flipY (without a material it draws with
// "Sprites/Default"). Level data: color, flipX, flipY.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    Bounds localBounds() const override;

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

} // namespace eng
