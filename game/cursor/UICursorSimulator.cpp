/*
 * Plays the part of an input module for one virtual pointer, sending the engine's pointer events
 * to whatever a raycast finds. MoveTarget changes only the target position; Update copies it into
 * the shared event data, which the raycasts of SimulateDown and SimulateUp then use. The pressed
 * object is held in _hitObject from press to release, and Update sends it a drag event each frame
 * meanwhile. Start must have run first, since it binds the event data to the event system and sets
 * the step scale.
 */
#include "game/cursor/UICursorSimulator.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/cursor/DrawDebugCursor.h"

void UICursorSimulator::Reflect(eng::TypeBuilder<UICursorSimulator>& t) { t.Base<eng::Behaviour>(); }

void UICursorSimulator::Start() {
    _pointer = eng::PointerEventData(eng::EventSystem::current());
    _results.reserve(50);
    ResetCursorToCenter();
    _drawDebugCursor = gameObject()->AddComponent<DrawDebugCursor>();
    _screenSizeFactor = static_cast<float>(std::min(eng::Screen::width(), eng::Screen::height()));
}

void UICursorSimulator::ResetCursorToCenter() {
    _targetPosition = {eng::Screen::width() / 2.0f, eng::Screen::height() / 2.0f};
}

void UICursorSimulator::Update() {
    _pointer.position = _targetPosition;
    if (eng::GameObject* pressed = _hitObject.get()) eng::PointerEvents::Execute(pressed, _pointer, &eng::IDragHandler::OnDrag);
    if (DrawDebugCursor* overlay = _drawDebugCursor.get()) overlay->Draw(_targetPosition, _cursorColor, _cursorSize);
}

void UICursorSimulator::MoveTarget(eng::Vector2 direction) {
    // The step is per call, not per second: on a 1920 x 1080 screen the default speed moves 0.025
    // x 1080 = 27 pixels.
    _targetPosition += direction * _cursorSpeed * _screenSizeFactor;
    _targetPosition.x = eng::math::Clamp(_targetPosition.x, 0.0f, static_cast<float>(eng::Screen::width()));
    _targetPosition.y = eng::math::Clamp(_targetPosition.y, 0.0f, static_cast<float>(eng::Screen::height()));
}

eng::GameObject* UICursorSimulator::FirstHit() {
    eng::PointerEvents::RaycastAll(_pointer, _results);
    for (const eng::RaycastResult& hit : _results) {
        if (eng::GameObject* go = hit.gameObject.get()) {
            // Besides returning the object, the search records its hit in the event data for the
            // handlers that are called next.
            _pointer.pointerCurrentRaycast = hit;
            return go;
        }
    }
    return nullptr;
}

void UICursorSimulator::SimulateDown() {
    _pointer.button = eng::PointerEventData::InputButton::Left;
    // A press over nothing sends no events, yet the disc still takes its pressed look.
    if (eng::GameObject* hit = FirstHit()) {
        _hitObject = hit;
        eng::PointerEvents::Execute(hit, _pointer, &eng::IPointerDownHandler::OnPointerDown);
        eng::PointerEvents::Execute(hit, _pointer, &eng::IBeginDragHandler::OnBeginDrag);
        _clickTime = eng::Time::realtimeSinceStartup();
    }
    _cursorColor = CURSOR_COLOR_DOWN;
    _cursorSize = CURSOR_SIZE_DOWN;
}

void UICursorSimulator::SimulateUp() {
    if (eng::GameObject* pressed = _hitObject.get()) {
        eng::PointerEvents::Execute(pressed, _pointer, &eng::IPointerUpHandler::OnPointerUp);
        eng::PointerEvents::Execute(pressed, _pointer, &eng::IEndDragHandler::OnEndDrag);
        // A click needs a release in under 0.25 seconds and a fresh raycast that still meets the
        // pressed object first. After 0.3 seconds the raycast is not even made.
        if (eng::Time::realtimeSinceStartup() - _clickTime < CLICK_TIME_THRESHOLD && FirstHit() == pressed) {
            // The click may go to a different object from the one pressed, so pointerPress and
            // pointerPressRaycast are filled separately.
            eng::GameObject* clickHandler = eng::PointerEvents::GetEventHandler<eng::IPointerClickHandler>(pressed);
            _pointer.pointerPress = clickHandler;
            _pointer.pointerPressRaycast.gameObject = pressed;
            if (clickHandler) eng::PointerEvents::Execute(clickHandler, _pointer, &eng::IPointerClickHandler::OnPointerClick);
        }
    }
    _hitObject = nullptr;
    _cursorColor = CURSOR_COLOR_UP;
    _cursorSize = CURSOR_SIZE_UP;
}

ENG_REGISTER_TYPE(UICursorSimulator);
