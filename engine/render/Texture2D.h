#pragma once
// An RGBA8 image in memory, rows from the bottom up (pixel (0, 0) is the
// bottom left, as texture coordinates run).
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace eng {

class Texture2D : public Texture {
public:
    // Transparent black pixels.
    Texture2D(int width, int height);
    Texture2D(const Texture2D& o) : Texture(o), pixels(o.pixels) {}

    // width x height x 4 bytes: r, g, b, a of each pixel, row after row from the bottom.
    // Changing it directly needs Apply() so the GPU copy follows.
    std::vector<std::uint8_t> pixels;

    // Outside the image: SetPixel does nothing, GetPixel clamps to the edge.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Fills every pixel.
    void Fill(Color c);
    // New size; the pixels become transparent black.
    void Resize(int width, int height);
    // Marks the pixels changed.
    void Apply() { Touch(); }
};

} // namespace eng
