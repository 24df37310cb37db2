/*
 * Registers the sprite renderer's level fields and derives its bounds from the sprite's quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Reflect.h"

namespace eng {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Base<Renderer>()
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}
ENG_REGISTER_TYPE(SpriteRenderer);

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return Bounds();
    Bounds b = sprite->bounds();
    // Mirroring runs about the pivot, so the centre changes sign and the size stays.
    if (flipX) b.center.x = -b.center.x;
    if (flipY) b.center.y = -b.center.y;
    return b;
}

} // namespace eng
