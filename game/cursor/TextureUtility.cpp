/*
 * Builds a disc texture on the CPU by testing every pixel of a square against a circle.
 */
#include "game/cursor/TextureUtility.h"

#include <algorithm>

std::shared_ptr<eng::Texture2D> TextureUtility::CreateCircleTexture(int textureWidth, eng::Color colour) {
    const int w = std::max(textureWidth, 0);
    auto texture = std::make_shared<eng::Texture2D>(w, w);
    const float a = w / 2.0f;
    for (int r = 0; r < w; ++r) {
        for (int c = 0; c < w; ++c) {
            const float dr = a - r, dc = a - c;
            // The strict test leaves the rim clear: at width 4, row 0, column 2 compares 4 > 4 and
            // stays transparent.
            texture->SetPixel(c, r, a * a > dr * dr + dc * dc ? colour : eng::Color(0, 0, 0, 0));
        }
    }
    texture->Apply();
    return texture;
}
