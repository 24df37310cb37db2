#pragma once
// A virtual pointer that presses, drags and clicks UI elements without a
// mouse, drawn as a debug disc: down on the element under it, drag while
// held, up, and a click when released quickly over the same element.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class DrawDebugCursor;

class UICursorSimulator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UICursorSimulator>& t);

    static constexpr float CLICK_TIME_THRESHOLD = 0.25f;
    static constexpr eng::Color CURSOR_COLOR_UP{1.0f, 1.0f, 0.0f, 100.0f / 255.0f};
    static constexpr eng::Color CURSOR_COLOR_DOWN{1.0f, 128.0f / 255.0f, 0.0f, 200.0f / 255.0f};
    static constexpr float CURSOR_SPEED = 0.025f;
    static constexpr float CURSOR_SIZE_UP = 0.04f;
    static constexpr float CURSOR_SIZE_DOWN = 0.03f;

    void Start() override;
    void Update() override;

    // Moves the pointer by direction × CursorSpeed of the shorter screen side, kept on the screen.
    void MoveTarget(eng::Vector2 direction);
    void SimulateDown();
    void SimulateUp();
    void ResetCursorToCenter();

    float CursorSpeed() const { return _cursorSpeed; }
    void SetCursorSpeed(float speed) { _cursorSpeed = speed; }
    eng::Vector2 targetPosition() const { return _targetPosition; }

    eng::Ref<DrawDebugCursor> _drawDebugCursor;
    eng::Color _cursorColor = CURSOR_COLOR_UP;
    float _cursorSize = CURSOR_SIZE_UP;
    float _screenSizeFactor = 0.0f;
    float _clickTime = 0.0f;
    eng::Ref<eng::GameObject> _hitObject;
    eng::Vector2 _targetPosition{0.0f};
    eng::PointerEventData _pointer{nullptr};
    std::vector<eng::RaycastResult> _results;

private:
    float _cursorSpeed = CURSOR_SPEED;
    // The first hit whose object still exists; null when none.
    eng::GameObject* FirstHit();
};
