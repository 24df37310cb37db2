#pragma once
// A vertex of geometry the back end builds each frame (lines, text, sprites):
// position, normal, texture coordinate and colour, interleaved as the GPU takes it.
#include <vector>

#include "engine/math/Math.h"

namespace eng {

struct DrawVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector2 uv{0.0f};
    Color color = Color::White();
};

// Three vertices a triangle, no index list.
using DrawTriangles = std::vector<DrawVertex>;

} // namespace eng
