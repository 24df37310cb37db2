/*
 * Encodes and decodes PNG in memory with stb, and wraps both in file calls. The two encoders share
 * one routine that differs by the bytes per pixel. Write stops before touching the file when
 * encoding gives nothing, and Read hands the file's bytes to Decode. The stb code is compiled in
 * here with internal linkage.
 */
#include "engine/render/gl/PngFile.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/store/Files.h"

// The one translation unit that holds the image coder's implementation.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

namespace {

// stb calls this with encoded bytes; context is the vector EncodeChannels passed in. Adding at its
// end keeps the result right even if the output comes in several pieces.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

namespace {

std::vector<std::uint8_t> EncodeChannels(std::span<const std::uint8_t> pixels, int width, int height, int channels) {
    std::vector<std::uint8_t> out;
    // The sizes are tested before the product, so no negative value reaches it, and the product is
    // taken in std::size_t. For 2 x 3 RGBA pixels at least 24 bytes are needed; a longer span
    // passes and its tail is ignored.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height * channels) {
        std::string message = "PNG encode: ";
        message += std::to_string(width);
        message += " x ";
        message += std::to_string(height);
        message += " pixels asked for, but the image holds ";
        message += std::to_string(pixels.size() / channels);
        Log::Error(message);
        return out;
    }
    // For 2 x 3 RGBA pixels the stride is 8: top points at byte 16 and the writer steps back to 8,
    // then 0.
    const int stride = width * channels;
    // A negative stride from the last row walks the rows top down without a copy.
    const std::uint8_t* top = pixels.data() + static_cast<std::ptrdiff_t>(height - 1) * stride;
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, top, -stride)) {
        Log::Error("PNG encode failed");
        // Partial output is dropped, because callers such as Write take an empty result as the
        // sign of failure.
        out.clear();
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> PngFile::Encode(std::span<const std::uint8_t> pixels, int width, int height) {
    return EncodeChannels(pixels, width, height, 4);
}

std::vector<std::uint8_t> PngFile::EncodeRgb(std::span<const std::uint8_t> pixels, int width, int height) {
    return EncodeChannels(pixels, width, height, 3);
}

bool PngFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> pixels, int width, int height) {
    const std::vector<std::uint8_t> bytes = Encode(pixels, width, height);
    if (bytes.empty()) return false;
    return Files::WriteBytes(path, bytes);
}

bool PngFile::Write(const std::filesystem::path& path, const Texture2D& image) {
    return Write(path, image.pixels, image.width(), image.height());
}

std::shared_ptr<Texture2D> PngFile::Decode(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds; channels receives the file's own
    // count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return nullptr;
    auto image = std::make_shared<Texture2D>(w, h);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // File row 0 lands in row h - 1: of three rows, 0, 1 and 2 go to 2, 1 and 0.
    for (int row = 0; row < h; ++row)
        std::memcpy(image->pixels.data() + static_cast<std::size_t>(h - 1 - row) * stride, data + row * stride, stride);
    stbi_image_free(data);
    return image;
}

std::shared_ptr<Texture2D> PngFile::Read(const std::filesystem::path& path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) return nullptr;
    auto image = Decode(*bytes);
    if (!image) {
        std::string message = "'";
        message += path.string();
        message += "' is not a PNG image";
        Log::Error(message);
    }
    return image;
}

} // namespace eng
