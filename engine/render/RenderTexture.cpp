/*
 * Turns negative sizes into 0, both at construction and in Resize, and initial sample counts below
 * 1 into 1; depthBits is stored as given.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : Texture(std::max(width, 0), std::max(height, 0)), _depthBits(depthBits), _antiAliasing(std::max(antiAliasing, 1)) {}

void RenderTexture::Resize(int width, int height) { SetSize(std::max(width, 0), std::max(height, 0)); }

} // namespace eng
