/*
 * Registers the text component for level data and estimates the space its text takes before glyphs
 * are measured. Both bounds methods split the text with Lines(), take the longest line and
 * emSize(), and place the block through BlockOrigin(). localBounds() is a close guess in the
 * object's space, while cullingBounds() is deliberately generous and is carried through the
 * transform.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"

namespace eng {

ENG_REGISTER_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                               {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight},
                               {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter},
                               {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft},
                               {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});
ENG_REGISTER_ENUM(TextAlignment,
                  {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Base<Renderer>()
        .Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("lineSpacing", &TextMesh::lineSpacing);
}
ENG_REGISTER_TYPE(TextMesh);

// With characterSize 1 and fontSize 0 an em is 1 x 13 / 10 = 1.3 units.
float TextMesh::emSize() const { return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10.0f; }

std::vector<std::string> TextMesh::Lines() const {
    // Starting with one empty line means the result is never empty, so lines.size() - 1 in the
    // bounds cannot wrap. "a\n" gives two lines, the second empty.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

Vector2 TextMesh::BlockOrigin(Vector2 size) const {
    // Relies on the enum's order, three columns to a row. MiddleRight is 5, so column 2 and row 1:
    // a 4 x 2 block starts at (-4, 1).
    const int a = static_cast<int>(anchor);
    const int column = a % 3, row = a / 3;       // 0 left/upper, 1 centre/middle, 2 right/lower
    return {-size.x * 0.5f * static_cast<float>(column), size.y * 0.5f * static_cast<float>(row)};
}

Bounds TextMesh::localBounds() const {
    auto lines = Lines();
    std::size_t longest = 0;
    for (auto& l : lines) longest = std::max(longest, l.size());
    const float em = emSize();
    const Vector2 size(0.6f * em * static_cast<float>(longest),
                       em * (1.0f + lineSpacing * static_cast<float>(lines.size() - 1)));
    const Vector2 topLeft = BlockOrigin(size);
    // y runs up, so the centre lies half the height below the top: "ab\nc" at em 1.3 and spacing 1
    // is 1.56 x 2.6 with its centre at (0.78, -1.3) for UpperLeft.
    return Bounds(Vector3(topLeft.x + size.x * 0.5f, topLeft.y - size.y * 0.5f, 0.0f), Vector3(size.x, size.y, 0.0f));
}

Bounds TextMesh::cullingBounds() const {
    auto lines = Lines();
    std::size_t longest = 0;
    for (auto& l : lines) longest = std::max(longest, l.size());
    // A negative characterSize makes emSize() negative; the extents need its magnitude.
    const float em = std::abs(emSize());
    const float width = 1.5f * em * static_cast<float>(longest);
    const float stacked = em * std::abs(lineSpacing) * static_cast<float>(lines.size() - 1);
    // The block's top as the layout places it (it takes its height from
    // localBounds); lines run down from there, or up for a negative spacing.
    const float height = emSize() * (1.0f + lineSpacing * static_cast<float>(lines.size() - 1));
    const Vector2 topLeft = BlockOrigin(Vector2(width, height));
    // Centred on the block's top because lines may run either way from it. Three lines at em 1 and
    // spacing 1 give stacked 2, so the box reaches 4 up and 4 down.
    const Bounds local(Vector3(topLeft.x + width * 0.5f, topLeft.y, 0.0f),
                       Vector3(width + 2.0f * em, 2.0f * (stacked + 2.0f * em), 2.0f * em));
    if (!transform()) return local;
    return TransformBounds(transform()->localToWorldMatrix(), local);
}

} // namespace eng
