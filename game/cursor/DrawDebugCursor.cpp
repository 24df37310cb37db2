/*
 * Queues tinted squares for one shared circle texture, sized from the screen side measured in
 * Awake.
 */
#include "game/cursor/DrawDebugCursor.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "game/cursor/TextureUtility.h"

void DrawDebugCursor::Reflect(eng::TypeBuilder<DrawDebugCursor>& t) { t.Base<eng::Behaviour>(); }

void DrawDebugCursor::Awake() {
    _texture = TextureUtility::CreateCircleTexture(256, eng::Color::White());
    _screenSizeFactor = static_cast<float>(std::min(eng::Screen::width(), eng::Screen::height()));
}

void DrawDebugCursor::Draw(eng::Vector2 position, eng::Color colour, float size) {
    // Discs beyond the limit are dropped until Repaint empties the queue.
    if (_cursorCount >= CURSOR_LIMIT) return;
    const float s = _screenSizeFactor * size;
    _cursorColors[_cursorCount] = colour;
    // Height 1080, s 108 and y 200 give a top edge of 826.
    _cursorRects[_cursorCount] = {position.x - s / 2, eng::Screen::height() - position.y - s / 2, s, s};
    ++_cursorCount;
}

ENG_REGISTER_TYPE(DrawDebugCursor);
