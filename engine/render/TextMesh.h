#pragma once
// Text drawn in the scene with a font's glyphs (the back end lays it out;
// without a material it draws with the "Text" shader). One em is
// characterSize x fontSize / 10 world units (fontSize 0 means 13); lines are
// lineSpacing em apart; anchor says which point of the text block sits at
// the object's origin, alignment how lines line up inside the block.
//
// Level data: text, font, fontSize, characterSize, anchor (UpperLeft ..
// LowerRight), alignment (Left, Center, Right), color, lineSpacing.
#include <string>

#include "engine/render/Renderer.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    std::string font;            // font name under assets/fonts; "" is the default font
    int fontSize = 0;
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    float lineSpacing = 1.0f;

    // Height of one em in the object's space.
    float emSize() const;
    // Lines of the text (split at '\n').
    std::vector<std::string> Lines() const;
    // Where the block's top-left corner sits, in the object's space, for a
    // block of this size (anchor applied).
    Vector2 BlockOrigin(Vector2 blockSize) const;
    // An estimate until the back end measures glyphs: 0.6 em a character.
    Bounds localBounds() const override;
    // Room for the widest glyphs (an em and a half a byte of text), every
    // line whichever way they stack, and a margin of an em or two, so no
    // measured layout reaches outside it.
    Bounds cullingBounds() const override;

    static void Reflect(TypeBuilder<TextMesh>& t);
};

} // namespace eng
