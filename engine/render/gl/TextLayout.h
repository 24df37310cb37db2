#pragma once
// Lays a text mesh out with a font's glyphs: one quad a visible glyph in the
// object's x-y plane (z = 0, facing -z), sized so one em is the text's
// emSize(). Lines are lineSpacing em apart; the block is as wide as its
// widest line and as high as TextMesh::localBounds says; the anchor places
// the block and the alignment each line inside it. The first line's
// ascender touches the top of the block.
#include <string>
#include <string_view>

#include "engine/render/gl/DrawVertex.h"

namespace eng {

class FontAtlas;
class TextMesh;

class TextLayout {
public:
    // Code points of UTF-8 text; a malformed or truncated sequence gives U+FFFD and decoding goes on.
    static std::u32string DecodeUtf8(std::string_view text);

    struct Result {
        DrawTriangles triangles;   // colour: the text's colour; uv: into the atlas
        Vector2 blockSize{0.0f};   // in the object's space
        Vector2 blockTopLeft{0.0f};
    };
    static Result Build(const TextMesh& text, FontAtlas& atlas);
};

} // namespace eng
