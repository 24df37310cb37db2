/*
 * Builds sprites and turns their pixel rect into a quad in world units and into texture
 * coordinates.
 */
#include "engine/render/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (texture) s->name = texture->name();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

Bounds Sprite::bounds() const {
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    const Vector3 size(rect.width / ppu, rect.height / ppu, 0.0f);
    // The centre is offset from the pivot: a 200 x 100 rect at 100 pixels a unit with pivot (0, 0)
    // has size (2, 1) and centre (1, 0.5).
    const Vector3 centre((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
    return Bounds(centre, size);
}

Vector4 Sprite::uvRect() const {
    // Avoids dividing by zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.xMin() / w, rect.yMin() / h, rect.xMax() / w, rect.yMax() / h};
}

} // namespace eng
