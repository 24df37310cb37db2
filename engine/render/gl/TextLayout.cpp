/*
 * Turns a text mesh's UTF-8 lines into textured triangles. Build decodes each line, has the atlas
 * shape it and adds up its width in a first pass; the quads wait for a second pass, because the
 * block can be anchored and its lines aligned only once the widest line is known. Glyph metrics
 * become object units through one scale factor.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>

#include "engine/render/TextMesh.h"
#include "engine/render/gl/FontAtlas.h"

namespace eng {

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            // The minimum is the smallest code point that needs this many bytes, which exposes
            // overlong forms: C0 80 decodes to 0, below 0x80, and becomes U+FFFD.
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // After a broken sequence, decoding resumes at the byte that broke it, so that byte is
            // not lost: E2 82 41 gives one U+FFFD and then 'A'.
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

TextLayout::Result TextLayout::Build(const TextMesh& text, FontAtlas& atlas) {
    Result result;
    const float em = text.emSize();
    const float scale = em / static_cast<float>(FontAtlas::kPixelSize);
    // The ascender's share of the font's full height, with a descender below the baseline being
    // negative: 48 and -16 give 48 / 64 = 0.75 em from the block's top to the first baseline.
    const float ascent = atlas.ascender() / (atlas.ascender() - atlas.descender());

    // Control characters draw nothing; the rest of each line is shaped as one run.
    auto visible = [](char32_t c) { return c >= 0x20 && c != 0x7F; };
    std::vector<std::vector<FontAtlas::ShapedGlyph>> lines;
    std::vector<float> widths;
    float widest = 0.0f;
    for (const std::string& text8 : text.Lines()) {
        std::u32string line = DecodeUtf8(text8);
        std::erase_if(line, [&](char32_t c) { return !visible(c); });
        lines.push_back(atlas.Shape(line));
        float w = 0.0f;
        for (const auto& g : lines.back()) w += g.advance * scale;
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    const float spacing = text.lineSpacing * em;
    result.blockSize = Vector2(widest, em + spacing * static_cast<float>(lines.size() - 1));
    result.blockTopLeft = text.BlockOrigin(result.blockSize);

    const Vector3 normal(0.0f, 0.0f, -1.0f);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float pen = result.blockTopLeft.x;
        // In a block 10 wide, a line of 6 starts 2 further right when centred and 4 when
        // right-aligned.
        if (text.alignment == TextAlignment::Center) pen += (widest - widths[li]) * 0.5f;
        else if (text.alignment == TextAlignment::Right) pen += widest - widths[li];
        const float baseline = result.blockTopLeft.y - ascent * em - spacing * static_cast<float>(li);
        for (const FontAtlas::ShapedGlyph& shaped : lines[li]) {
            const FontAtlas::Glyph& g = atlas.GlyphForIndex(shaped.index);
            const float penX = pen + shaped.offset.x * scale, penY = baseline + shaped.offset.y * scale;
            // A glyph without pixels, such as a space, gets no quad but still moves the pen below.
            if (g.width > 0 && g.height > 0) {
                const Vector4 uv = atlas.UvRect(g);
                const float x0 = penX + g.bearing.x * scale, x1 = x0 + static_cast<float>(g.width) * scale;
                const float y1 = penY + g.bearing.y * scale, y0 = y1 - static_cast<float>(g.height) * scale;
                auto v = [&](float x, float y, float u, float t) {
                    DrawVertex d;
                    d.position = Vector3(x, y, 0.0f);
                    d.normal = normal;
                    d.uv = Vector2(u, t);
                    d.color = text.color;
                    return d;
                };
                const DrawVertex bl = v(x0, y0, uv.x, uv.y), tl = v(x0, y1, uv.x, uv.w);
                const DrawVertex tr = v(x1, y1, uv.z, uv.w), br = v(x1, y0, uv.z, uv.y);
                // Two triangles sharing the bl-tr diagonal, both turning the same way.
                result.triangles.insert(result.triangles.end(), {bl, tl, tr, bl, tr, br});
            }
            pen += shaped.advance * scale;
        }
    }
    return result;
}

} // namespace eng
