/*
 * Stores and edits an RGBA8 image in a byte vector whose length follows the clamped size. Edits
 * made through the methods raise the texture's version.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Clamps before scaling so the value fits a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }
} // namespace

Texture2D::Texture2D(int width, int height) : Texture(std::max(width, 0), std::max(height, 0)) {
    // this-> reads the clamped size; the bare names are the parameters, which may be negative.
    pixels.assign(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()) * 4, 0);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    // Widened before multiplying so large images do not overflow int. In an image 4 wide, pixel
    // (2, 1) starts at byte (1 x 4 + 2) x 4 = 24.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) * 4;
    pixels[at] = ToByte(c.r);
    pixels[at + 1] = ToByte(c.g);
    pixels[at + 2] = ToByte(c.b);
    pixels[at + 3] = ToByte(c.a);
    Touch();
}

Color Texture2D::GetPixel(int x, int y) const {
    // An empty image has no edge pixel to clamp to.
    if (width() == 0 || height() == 0) return Color::Clear();
    x = math::Clamp(x, 0, width() - 1);
    y = math::Clamp(y, 0, height() - 1);
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)) * 4;
    return Color(pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f);
}

void Texture2D::Fill(Color c) {
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = px[i % 4];
    Touch();
}

void Texture2D::Resize(int width, int height) {
    SetSize(std::max(width, 0), std::max(height, 0));
    pixels.assign(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()) * 4, 0);
}

} // namespace eng
