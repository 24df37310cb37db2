#pragma once
// A debug overlay of up to CURSOR_LIMIT cursor discs a frame: Draw queues a
// disc, the overlay pass draws the queue and empties it.
#include <array>
#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class DrawDebugCursor : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DrawDebugCursor>& t);

    static constexpr float DEFAULT_SCREEN_PROPORTION = 0.06f;
    static constexpr int CURSOR_LIMIT = 20;

    void Awake() override;
    // Queues a disc of size (a fraction of the shorter screen side) centred at
    // the screen point (y up); the overlay's rectangles have y pointing down.
    void Draw(eng::Vector2 position, eng::Color colour, float size);
    // The overlay pass: each queued disc as the texture stretched over its
    // rectangle, tinted; then the queue empties.
    template <class DrawFn>
    void Repaint(DrawFn&& draw) {
        for (int i = 0; i < _cursorCount; ++i) draw(*_texture, _cursorRects[i], _cursorColors[i]);
        _cursorCount = 0;
    }

    std::shared_ptr<eng::Texture2D> _texture;
    std::array<eng::Color, CURSOR_LIMIT> _cursorColors{};
    std::array<eng::Rect, CURSOR_LIMIT> _cursorRects{};
    int _cursorCount = 0;
    float _screenSizeFactor = 0.0f;
};
