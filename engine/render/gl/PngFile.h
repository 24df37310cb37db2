#pragma once
// PNG images to and from the runtime's RGBA8 pixels (rows from the bottom
// up, as Texture2D and GL read-backs hold them). Files store rows top down,
// so both directions flip. Writes go through Files::WriteBytes: a temporary
// file renamed over the target.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Texture2D.h"

namespace eng {

class PngFile {
public:
    // PNG bytes of width x height RGBA8 pixels given bottom row first; empty on failure.
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgbaBottomUp, int width, int height);
    // The same for RGB8 pixels (3 bytes each): a PNG without an alpha channel.
    static std::vector<std::uint8_t> EncodeRgb(std::span<const std::uint8_t> rgbBottomUp, int width, int height);
    static bool Write(const std::filesystem::path& path, const Texture2D& image);
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> rgbaBottomUp, int width, int height);
    // The image with rows bottom up, or null (logged) when the file is missing or not an image.
    static std::shared_ptr<Texture2D> Read(const std::filesystem::path& path);
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes);
};

} // namespace eng
