#pragma once
// Glyphs of one font rasterised by FreeType into a texture as they are first
// needed: white pixels whose alpha is the glyph's coverage, so text draws
// with any texture shader. Glyphs are packed in shelves from the bottom row
// up; a full atlas grows upwards (existing glyphs keep their pixels), up to
// 4096 rows, after which new glyphs are drawn as nothing (logged once).
//
// Text is shaped by HarfBuzz before it is drawn, so scripts whose letters
// join or reorder (Devanagari, Thai) come out as the font means them.
//
// Fonts: "" is DejaVu Sans; any other name is a file under <assets>/fonts
// (the name itself, or with ".ttf" / ".otf"), else a path. A name ending in
// "#N" opens face N of a font collection (".ttc"). A font that cannot be
// opened falls back to the default (logged once a name).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

namespace eng {

class FontAtlas {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Glyphs are rasterised with this many pixels to the em.
    static constexpr int kPixelSize = 48;

    struct Glyph {
        int x = 0, y = 0;            // bottom-left corner in the atlas, pixels
        int width = 0, height = 0;   // bitmap size, pixels
        Vector2 bearing{0.0f};       // from the pen on the baseline to the bitmap's top-left, pixels (+y up)
        float advance = 0.0f;        // pixels
    };

    // The atlas of a font, made on first use; null only when not even the default font opens.
    static FontAtlas* Get(const std::string& fontName);
    // Drops every atlas (and the FreeType library).
    static void Reset();

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // One glyph of shaped text: which glyph, how far the pen moves after it
    // and where it sits against the pen, pixels (+y up).
    struct ShapedGlyph {
        unsigned index = 0;
        float advance = 0.0f;
        Vector2 offset{0.0f};
    };
    // The glyphs of one line of text in drawing order, shaped with the
    // font's own rules (script and direction guessed from the text).
    std::vector<ShapedGlyph> Shape(const std::u32string& line);

    // Rasterises the glyph the first time; a code point the font lacks gives its missing-glyph box.
    const Glyph& GlyphFor(char32_t codepoint);
    const Glyph& GlyphForIndex(unsigned glyphIndex);
    // Extra advance between two code points, pixels (usually 0 or negative).
    float Kerning(char32_t left, char32_t right);
    // Above and below the baseline, pixels (descender is negative).
    float ascender() const { return _ascender; }
    float descender() const { return _descender; }
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    // (u0, v0, u1, v1) of a glyph in the atlas as it is now.
    Vector4 UvRect(const Glyph& g) const;
    int glyphCount() const { return static_cast<int>(_glyphs.size()); }

private:
    FontAtlas() = default;
    bool Open(const std::string& path, int faceIndex);
    bool Place(int w, int h, int& x, int& y);

    void* _face = nullptr;    // FT_Face
    void* _hbFont = nullptr;  // hb_font_t over the face
    std::map<unsigned, Glyph> _glyphs; // by glyph index
    std::shared_ptr<Texture2D> _texture;
    float _ascender = 0.0f;
    float _descender = 0.0f;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    bool _fullLogged = false;
};

} // namespace eng
