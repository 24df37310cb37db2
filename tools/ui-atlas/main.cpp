// Draws the UI's menu atlas: a PNG of white shapes (images tint them) and
// its description, the sub-textures the menus cut from it. Sprites keep two
// clear pixels between them so filtering at an edge never reads a neighbour.
//   ui-atlas <folder>   writes <folder>/Menu.png and <folder>/Menu.json
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/PngFile.h"
#include "engine/store/Files.h"

namespace {

constexpr int kWidth = 256, kHeight = 128;

using eng::math::Clamp01;

struct Sprite {
    const char* name;
    int x, y, w, h; // pixels, y from the top edge
    // Coverage 0..1 of a point given in the sprite's own pixels (origin top left).
    std::function<float(float px, float py, float w, float h)> coverage;
};

// Inside a rectangle with round corners of radius r, anti-aliased over a pixel.
float RoundedRect(float px, float py, float w, float h, float r) {
    const float cx = std::fabs(px - w * 0.5f) - (w * 0.5f - r), cy = std::fabs(py - h * 0.5f) - (h * 0.5f - r);
    const float ox = std::max(cx, 0.0f), oy = std::max(cy, 0.0f);
    const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(cx, cy), 0.0f) - r;
    return Clamp01(0.5f - d);
}

float Circle(float px, float py, float cx, float cy, float r) {
    return Clamp01(0.5f - (std::hypot(px - cx, py - cy) - r));
}

std::vector<Sprite> Sprites() {
    return {
        {"button", 0, 0, 128, 48, [](float x, float y, float w, float h) { return RoundedRect(x, y, w, h, 14.0f); }},
        {"panel", 130, 0, 64, 48, [](float x, float y, float w, float h) { return RoundedRect(x, y, w, h, 8.0f); }},
        {"toggle_on", 0, 50, 48, 48,
         [](float x, float y, float w, float h) {
             const float ring = RoundedRect(x, y, w, h, 12.0f) * (1.0f - RoundedRect(x - 4, y - 4, w - 8, h - 8, 9.0f));
             return std::max(ring, Circle(x, y, w * 0.5f, h * 0.5f, 12.0f));
         }},
        {"toggle_off", 50, 50, 48, 48,
         [](float x, float y, float w, float h) {
             return RoundedRect(x, y, w, h, 12.0f) * (1.0f - RoundedRect(x - 4, y - 4, w - 8, h - 8, 9.0f));
         }},
        {"marker", 100, 50, 16, 48, [](float x, float y, float w, float h) { return RoundedRect(x, y, w, h, 7.0f); }},
        {"arrow", 118, 50, 32, 32,
         [](float x, float y, float w, float) {
             // A downward triangle from the top edge to a point at two thirds.
             const float half = (w * 0.5f - 4.0f) * (1.0f - (y - 8.0f) / 16.0f);
             return y >= 8.0f && y <= 24.0f ? Clamp01(half - std::fabs(x - w * 0.5f) + 0.5f) : 0.0f;
         }},
        {"white", 152, 50, 16, 16, [](float, float, float, float) { return 1.0f; }},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui-atlas <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    eng::Texture2D image(kWidth, kHeight);
    std::string frames;
    for (const Sprite& s : Sprites()) {
        for (int py = 0; py < s.h; ++py)
            for (int px = 0; px < s.w; ++px) {
                const float a = s.coverage(px + 0.5f, py + 0.5f, static_cast<float>(s.w), static_cast<float>(s.h));
                // Texture rows run from the bottom; the description counts from the top.
                image.SetPixel(s.x + px, kHeight - 1 - (s.y + py), eng::Color(1.0f, 1.0f, 1.0f, a));
            }
        if (!frames.empty()) frames += ",\n";
        frames += "    \"" + std::string(s.name) + "\": {\"frame\": {\"x\": " + std::to_string(s.x) + ", \"y\": " +
                  std::to_string(s.y) + ", \"w\": " + std::to_string(s.w) + ", \"h\": " + std::to_string(s.h) + "}}";
    }
    const std::string json = "{\n  \"frames\": {\n" + frames + "\n  },\n  \"meta\": {\"image\": \"Menu.png\", \"size\": {\"w\": " +
                             std::to_string(kWidth) + ", \"h\": " + std::to_string(kHeight) + "}, \"scale\": \"1\"}\n}\n";
    if (!eng::PngFile::Write(folder / "Menu.png", image) || !eng::Files::WriteAll(folder / "Menu.json", json)) {
        std::fprintf(stderr, "ui-atlas: could not write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
