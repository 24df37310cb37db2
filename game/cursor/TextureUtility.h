#pragma once
// Small texture makers.
#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

class TextureUtility {
public:
    // A square textureWidth x textureWidth disc of the colour on transparent
    // pixels: the pixel at row r, column c is inside when a² > (a − r)² + (a − c)², a = width / 2.
    static std::shared_ptr<eng::Texture2D> CreateCircleTexture(int textureWidth, eng::Color colour);
};
