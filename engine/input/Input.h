#pragma once
// The input state of the current frame: touches, mouse and keys. Built once a
// frame (the world's Input phase, or BeginFrame called by hand) from the
// events of the installed source; everything else only reads it.
//
// Touches: a finger keeps its slot while it is held; it is Stationary in a
// frame in which it did not move, and gone in the frame after it ended. A
// finger that ends and a new one that begins in the same frame are both
// reported, the ended one first, whether the new one reuses the finger id or
// not; so is a finger that begins and ends within one frame (Began, then
// Ended).
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace eng {

class Input {
public:
    // ---- touches ----
    static int touchCount();
    // The touch at index (0 .. touchCount-1); out of range logs an error and gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static void SetTouchSupported(bool value);
    // When off, only the first finger down is reported until it lifts.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);

    // ---- mouse ----
    // Pixels, origin at the bottom left; z is 0.
    static Vector3 mousePosition();
    // Button 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel notches this frame.
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // Axes: "Mouse ScrollWheel" (vertical wheel, 0.1 a notch), "Mouse X" and
    // "Mouse Y" (pointer movement, 0.1 a pixel), "Horizontal" and "Vertical"
    // (arrow keys and WASD, -1, 0 or 1). An unknown name logs an error and gives 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    // ---- keys ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // ---- the frame ----
    // Replaces the source (null: none) and makes sure the frame hook is installed.
    static void SetSource(std::unique_ptr<InputSource> source);
    template <class T, class... Args>
    static T& UseSource(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        SetSource(std::move(owned));
        return ref;
    }
    static InputSource* source();
    // Adds the world's Input-phase hook that runs BeginFrame (once; undone by Reset).
    static void Install();
    static bool installed();
    // Polls the source and builds this frame's state; deltas use Time::unscaledDeltaTime().
    static void BeginFrame();
    // Builds this frame's state from these events, as though the frame took deltaTime seconds.
    static void ApplyFrame(const InputFrame& events, float deltaTime);

    static void Reset();
};

} // namespace eng
