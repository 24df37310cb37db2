/*
 * Turns a font file into glyph images packed in one growing texture, plus the metrics and shaping
 * a text layout needs. Get() opens one atlas for each font name and keeps it until Reset(),
 * falling back to the default font. A layout shapes a line with Shape() and passes the resulting
 * glyph indices to GlyphForIndex(), or goes by codepoint with GlyphFor(). Glyphs are rendered on
 * first request and packed by Place(), which can make the texture taller, so UvRect() should be
 * read after the glyphs in use have been requested.
 */
#include "engine/render/gl/FontAtlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/store/Folders.h"

namespace eng {

namespace {

constexpr int kAtlasWidth = 1024;
// The height doubles from here: 512, 1024, 2048, 4096.
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
// An empty texel between glyphs keeps bilinear filtering from picking up a neighbour.
constexpr int kPadding = 1;

struct FontState {
    FT_Library library = nullptr;
    // A null atlas marks a name that is drawn with the default font.
    std::map<std::string, std::unique_ptr<FontAtlas>> atlases;
    std::set<std::string> warned;
};

FontState& State() {
    static FontState s;
    return s;
}

const ResetRegistration s_reset(100, [] { FontAtlas::Reset(); });

FT_Library Library() {
    FontState& s = State();
    // FreeType starts on first need. After a failure the pointer stays null, so the next call
    // tries again.
    if (!s.library && FT_Init_FreeType(&s.library) != 0) {
        Log::Error("FreeType could not be started; text is not drawn");
        s.library = nullptr;
    }
    return s.library;
}

// "file.ttc#2" names face 2 of a collection; any other name face 0.
std::pair<std::string, int> SplitFaceIndex(const std::string& name) {
    const auto hash = name.rfind('#');
    if (hash == std::string::npos || hash + 1 >= name.size()) return {name, 0};
    int index = 0;
    for (std::size_t i = hash + 1; i < name.size(); ++i) {
        // The whole name is kept when the part after '#' is not a number, as '#' may belong to a
        // file name. The limit on index stops long digit runs before they overflow.
        if (name[i] < '0' || name[i] > '9' || index > 1000) return {name, 0};
        index = index * 10 + (name[i] - '0');
    }
    return {name.substr(0, hash), index};
}

// The file a font name stands for, or "" when none exists.
std::string FontPath(const std::string& name) {
    // Not checked for existence here; Open() fails if the file is missing.
    if (name.empty()) return FontAtlas::kDefaultFontPath;
    std::error_code ec;
    const std::filesystem::path folder = Folders::AssetsPath() / "fonts";
    // The bare name comes first, so a name that already has its extension matches as it stands.
    for (const char* ext : {"", ".ttf", ".otf"}) {
        const std::filesystem::path p = folder / (name + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    // Last, the name is tried as a path of its own.
    if (std::filesystem::is_regular_file(name, ec)) return name;
    return "";
}

} // namespace

FontAtlas* FontAtlas::Get(const std::string& fontName) {
    FontState& s = State();
    auto it = s.atlases.find(fontName);
    // The empty name is never stored as null, so this recursion ends after one step.
    if (it != s.atlases.end()) return it->second ? it->second.get() : (fontName.empty() ? nullptr : Get(""));
    if (!Library()) return nullptr;

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    const auto [file, faceIndex] = SplitFaceIndex(fontName);
    const std::string path = FontPath(file);
    if (path.empty() || !atlas->Open(path, faceIndex)) {
        if (fontName.empty()) {
            // insert().second is true only the first time, which limits the message to once a name
            // until Reset().
            if (s.warned.insert(fontName).second) Log::Error(std::string("The default font ") + kDefaultFontPath + " could not be opened");
            return nullptr;
        }
        if (s.warned.insert(fontName).second)
            Log::Warning("Font \"" + fontName + "\" could not be opened; drawing with the default font");
        FontAtlas* fallback = Get("");
        // Nothing is stored when the default fails too, so a later call tries both fonts again.
        if (!fallback) return nullptr;
        // Later look-ups of this name go straight to the default's atlas.
        s.atlases.emplace(fontName, nullptr);
        return fallback;
    }
    FontAtlas* raw = atlas.get();
    s.atlases.emplace(fontName, std::move(atlas));
    return raw;
}

void FontAtlas::Reset() {
    FontState& s = State();
    // The atlases go before the library because their destructors release faces that belong to it.
    // Pointers from Get() are invalid after this.
    s.atlases.clear();
    s.warned.clear();
    if (s.library) FT_Done_FreeType(s.library);
    s.library = nullptr;
}

FontAtlas::~FontAtlas() {
    // The HarfBuzz font refers to the face, so it goes first.
    if (_hbFont) hb_font_destroy(static_cast<hb_font_t*>(_hbFont));
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

bool FontAtlas::Open(const std::string& path, int faceIndex) {
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), path.c_str(), faceIndex, &face) != 0) return false;
    // Makes FT_Get_Char_Index take Unicode codepoints, as GlyphFor() and Kerning() pass them.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Width 0 means the same as the height. The size must be set before the HarfBuzz font is made,
    // which takes its scale from the face.
    if (FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        FT_Done_Face(face);
        return false;
    }
    _face = face;
    _hbFont = hb_ft_font_create_referenced(face);
    // FreeType's metrics are in 64ths of a pixel, and the descender is negative below the
    // baseline.
    _ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    _descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
    // A font without usable line metrics gets a line height of one em, split 80 to 20 around the
    // baseline.
    if (_ascender - _descender <= 0.0f) {
        _ascender = static_cast<float>(kPixelSize) * 0.8f;
        _descender = -static_cast<float>(kPixelSize) * 0.2f;
    }
    _texture = std::make_shared<Texture2D>(kAtlasWidth, kAtlasStartHeight);
    _texture->SetName("FontAtlas " + path);
    _texture->SetWrapMode(TextureWrapMode::Clamp);
    _texture->SetFilterMode(FilterMode::Bilinear);
    // White everywhere so bilinear filtering at glyph edges only fades alpha.
    for (std::size_t i = 0; i < _texture->pixels.size(); i += 4) std::memset(&_texture->pixels[i], 255, 3);
    return true;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph, and starts a new shelf
// above when the row is full. With _shelfX at 1000 a glyph 23 wide still fits (1000 + 23 + 1 =
// 1024) and one 24 wide moves up. On failure x and y are left alone.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > kAtlasWidth) return false;
    if (_shelfX + w + kPadding > kAtlasWidth) {
        _shelfY += _shelfHeight + kPadding;
        _shelfX = kPadding;
        _shelfHeight = 0;
    }
    // Loops because one doubling may not be enough.
    while (_shelfY + h + kPadding > _texture->height()) {
        const int oldHeight = _texture->height();
        if (oldHeight >= kAtlasMaxHeight) return false;
        // Rows run from the bottom up, so growing keeps every old row where it was.
        std::vector<std::uint8_t> old = std::move(_texture->pixels);
        _texture->Resize(kAtlasWidth, std::min(oldHeight * 2, kAtlasMaxHeight));
        for (std::size_t i = 0; i < _texture->pixels.size(); i += 4) std::memset(&_texture->pixels[i], 255, 3);
        // The width never changes, so the old bytes keep their offsets and fill the lower rows;
        // glyph positions in texels stay valid.
        std::copy(old.begin(), old.end(), _texture->pixels.begin());
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + kPadding;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

std::vector<FontAtlas::ShapedGlyph> FontAtlas::Shape(const std::u32string& line) {
    std::vector<ShapedGlyph> out;
    if (line.empty()) return out;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(line.data()), static_cast<int>(line.size()), 0,
                        static_cast<int>(line.size()));
    // Derives script, direction and language from the text, since the caller gives none.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(static_cast<hb_font_t*>(_hbFont), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    // After shaping, codepoint holds a glyph index, to be passed to GlyphForIndex(). The count can
    // differ from the line's length, as when a ligature joins two letters.
    for (unsigned i = 0; i < count; ++i) {
        // Positions come in 26.6 fixed point, as the face's pixel size sets them.
        out.push_back(ShapedGlyph{info[i].codepoint, static_cast<float>(pos[i].x_advance) / 64.0f,
                                  Vector2(static_cast<float>(pos[i].x_offset) / 64.0f,
                                          static_cast<float>(pos[i].y_offset) / 64.0f)});
    }
    hb_buffer_destroy(buffer);
    return out;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codepoint) {
    return GlyphForIndex(FT_Get_Char_Index(static_cast<FT_Face>(_face), codepoint));
}

const FontAtlas::Glyph& FontAtlas::GlyphForIndex(unsigned glyphIndex) {
    auto it = _glyphs.find(glyphIndex);
    if (it != _glyphs.end()) return it->second;
    Glyph g;
    FT_Face face = static_cast<FT_Face>(_face);
    // FT_LOAD_RENDER also draws the glyph, normally as 8-bit coverage, which becomes the atlas's
    // alpha.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearing = Vector2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        // A space has an empty bitmap: it takes no room in the atlas, yet its advance is kept.
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            int x = 0, y = 0;
            if (Place(w, h, x, y)) {
                g.x = x, g.y = y, g.width = w, g.height = h;
                const int atlasWidth = _texture->width();
                for (int row = 0; row < h; ++row) {
                    // The bitmap's first row is its top; the atlas stores rows from the bottom.
                    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                    // For y 10 and h 5, row 0 lands on 14 and row 4 on 10.
                    const int ty = y + h - 1 - row;
                    // Only alpha is written; the colour stays white so the text's own colour can
                    // tint it.
                    for (int col = 0; col < w; ++col)
                        _texture->pixels[(static_cast<std::size_t>(ty) * atlasWidth + x + col) * 4 + 3] = src[col];
                }
                // One call covers the new pixels and the white fill of any growth in Place().
                _texture->Apply();
            } else if (!_fullLogged) {
                _fullLogged = true;
                Log::Warning("The glyph atlas is full; further new glyphs are not drawn");
            }
        }
    }
    // Glyphs that failed to load or found no room are stored too, so they are not tried again on
    // each request.
    return _glyphs.emplace(glyphIndex, g).first->second;
}

// In pixels at the atlas's size, negative when the pair moves closer. Shaping applies kerning by
// default, so this is not to be added to Shape()'s advances.
float FontAtlas::Kerning(char32_t left, char32_t right) {
    FT_Face face = static_cast<FT_Face>(_face);
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &k) != 0)
        return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

Vector4 FontAtlas::UvRect(const Glyph& g) const {
    // Divides by the present height, so growth changes the result: the texel row at 256 has v 0.5
    // in a texture 512 high and 0.25 at 1024.
    const float w = static_cast<float>(_texture->width()), h = static_cast<float>(_texture->height());
    return {static_cast<float>(g.x) / w, static_cast<float>(g.y) / h, static_cast<float>(g.x + g.width) / w,
            static_cast<float>(g.y + g.height) / h};
}

} // namespace eng
