/*
 * Turns one frame's reports into the state that the game polls: touches with phases and tap
 * counts, mouse movement, and press and release edges. A hook in the world's input phase calls
 * BeginFrame, which polls the source and hands the events to ApplyFrame. Everything lives in one
 * shared State. Held touches, buttons, keys and the mouse position carry over between frames,
 * while edges and deltas last only until the next frame is applied.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// A new touch continues a run of taps when it begins this soon and this near
// to where the previous one ended.
constexpr double kTapInterval = 0.5;
constexpr float kTapRadius = 40.0f;
// A scroll y of 2 reads as 0.2 on the wheel axis.
constexpr float kAxisPerNotch = 0.1f;
// A mouse movement of 30 reads as 3 on the mouse axes.
constexpr float kAxisPerPixel = 0.1f;

struct State {
    std::vector<Touch> touches;
    std::vector<unsigned char> touchHeld;  // per touch: still down, so it carries into the next frame
    bool touchSupported = false;
    bool multiTouch = true;

    Vector2 mousePosition{0.0f};
    Vector2 mouseDelta{0.0f};
    int buttons = 0, buttonsDown = 0, buttonsUp = 0;
    Vector2 scroll{0.0f};
    bool mousePresent = true;

    std::vector<unsigned char> keyHeld = std::vector<unsigned char>(kKeyCodeCount, 0);
    std::vector<unsigned char> keyDown = std::vector<unsigned char>(kKeyCodeCount, 0);
    std::vector<unsigned char> keyUp = std::vector<unsigned char>(kKeyCodeCount, 0);
    bool anyKeyDown = false;

    std::unique_ptr<InputSource> source;
    int hookId = 0;
    // Sum of the frame times applied so far, used to time taps. It is a double so that small steps
    // still count after a long run.
    double clock = 0.0;

    // Until a touch has ended, the fields below hold no real position or time to compare with.
    bool hasLastEnd = false;
    Vector2 lastEndPosition{0.0f};
    double lastEndTime = 0.0;
    int lastEndTapCount = 0;
};

State& S() {
    // Allocated once and not deleted, so it can still be used while other statics are being
    // destroyed at exit.
    static State* s = new State();
    return *s;
}

const ResetRegistration s_reset(100, [] { Input::Reset(); });

bool IsFinal(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Gives the index into the key arrays, or -1 for code 0 and for codes outside the range, which
// callers then read as not pressed.
int KeyIndex(KeyCode key) {
    int k = static_cast<int>(key);
    return (k > 0 && k < kKeyCodeCount) ? k : -1;
}

bool Held(KeyCode key) {
    int k = KeyIndex(key);
    return k >= 0 && S().keyHeld[k];
}

// One touch being built for the new frame.
struct Slot {
    Touch touch;
    Vector2 previous{0.0f};  // position at the end of the previous frame
    bool fresh = false;      // began this frame
    bool closed = false;     // ended this frame: later reports of the finger do not reach it
};

// Carries over held touches, applies the reports in order, then derives phases and deltas from the
// final positions. Several moves of a finger in one frame merge: x going from 10 to 14 to 20 gives
// one touch with a delta of 10.
void BuildTouches(State& s, const InputFrame& events, float dt) {
    std::vector<Slot> slots;
    // A report adds at most one slot, so this bound avoids any reallocation.
    slots.reserve(s.touches.size() + events.touches.size());
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        const Touch& t = s.touches[i];
        // A touch that ended in the previous frame has been visible for that frame and is dropped
        // here.
        if (!s.touchHeld[i]) continue;
        Slot slot;
        slot.touch = t;
        slot.touch.phase = TouchPhase::Stationary;
        slot.previous = t.position;
        slots.push_back(slot);
    }
    auto live = [&](int finger) -> Slot* {
        // A finger can own several slots in one frame, for example a cancelled touch and its
        // successor, but at most one of them is open.
        for (auto it = slots.rbegin(); it != slots.rend(); ++it)
            if (it->touch.fingerId == finger && !it->closed) return &*it;
        return nullptr;
    };
    auto anyLive = [&] {
        for (const Slot& slot : slots)
            if (!slot.closed) return true;
        return false;
    };
    for (const InputFrame::TouchReport& r : events.touches) {
        Slot* slot = live(r.fingerId);
        switch (r.phase) {
        case TouchPhase::Began: {
            if (slot) {
                // A finger that begins again without having lifted: the old touch is cancelled.
                slot->touch.phase = TouchPhase::Canceled;
                slot->closed = true;
            }
            // With multi-touch off, a second finger is ignored while one is down, and its later
            // reports find no open slot. A finger that begins again still gets through, because
            // its old slot was closed just above.
            if (!s.multiTouch && anyLive()) break;
            Slot fresh;
            fresh.touch.fingerId = r.fingerId;
            fresh.touch.phase = TouchPhase::Began;
            fresh.touch.position = r.position;
            fresh.touch.tapCount = 1;
            // With a first tap ended at clock 10.0, a touch at 10.3 and 20 units away gets a count
            // of 2, while one at 10.6 starts again at 1. Ends are recorded in the last loop, so
            // one from this same frame is not considered yet.
            if (s.hasLastEnd && s.clock - s.lastEndTime <= kTapInterval &&
                glm::length(r.position - s.lastEndPosition) <= kTapRadius)
                fresh.touch.tapCount = s.lastEndTapCount + 1;
            fresh.previous = r.position;
            fresh.fresh = true;
            slots.push_back(fresh);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Only the position is taken; the last loop works out the phase.
            if (slot) slot->touch.position = r.position;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!slot) break;
            if (slot->fresh) {
                // Began and lifted within one frame: both are reported.
                Slot end = *slot;
                // Makes the last loop measure this copy from where the touch began: down at x 100
                // and up at x 130 gives an end with a delta of 30.
                end.fresh = false;
                end.touch.phase = r.phase;
                end.touch.position = r.position;
                end.closed = true;
                // Closing the Began entry as well keeps it from being carried into the next frame
                // as a held touch.
                slot->closed = true;
                slots.push_back(end);
            } else {
                slot->touch.phase = r.phase;
                slot->touch.position = r.position;
                slot->closed = true;
            }
            break;
        }
    }
    s.touches.clear();
    s.touchHeld.clear();
    for (Slot& slot : slots) {
        Touch t = slot.touch;
        if (slot.fresh) {
            t.deltaPosition = Vector2(0.0f);
            t.deltaTime = 0.0f;
        } else {
            t.deltaPosition = t.position - slot.previous;
            t.deltaTime = dt;
            // The phase follows the net movement and not the report: a finger that moves away and
            // returns within the frame reads as Stationary.
            if (!IsFinal(t.phase)) t.phase = t.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        if (IsFinal(t.phase)) {
            // When several touches end in one frame, the last in slot order is the one that the
            // next tap is compared with.
            s.hasLastEnd = true;
            s.lastEndPosition = t.position;
            s.lastEndTime = s.clock;
            s.lastEndTapCount = t.tapCount;
        }
        s.touches.push_back(t);
        s.touchHeld.push_back(slot.closed ? 0 : 1);
    }
}

void BuildMouse(State& s, const InputFrame& events) {
    s.buttonsDown = s.buttonsUp = 0;
    const Vector2 before = s.mousePosition;
    for (const InputFrame::MouseReport& m : events.mouse) {
        // Edges add up over the reports: a mask going 0, 1, 0 within one frame sets the bit in
        // both buttonsDown and buttonsUp, so a fast click is not lost even though the button ends
        // the frame released.
        s.buttonsDown |= m.buttons & ~s.buttons;
        s.buttonsUp |= s.buttons & ~m.buttons;
        s.buttons = m.buttons;
        s.mousePosition = m.position;
    }
    s.mouseDelta = s.mousePosition - before;
    s.scroll = events.scroll;
    // A frame that says nothing about presence keeps the last known answer.
    if (events.mousePresent) s.mousePresent = *events.mousePresent;
}

void BuildKeys(State& s, const InputFrame& events) {
    std::fill(s.keyDown.begin(), s.keyDown.end(), 0);
    std::fill(s.keyUp.begin(), s.keyUp.end(), 0);
    s.anyKeyDown = false;
    for (const InputFrame::KeyReport& k : events.keys) {
        int i = KeyIndex(k.key);
        if (i < 0) continue;
        // Only a change of state makes an edge, so repeated down reports for a held key do not
        // count as new presses.
        if (k.down && !s.keyHeld[i]) {
            s.keyHeld[i] = 1;
            s.keyDown[i] = 1;
            s.anyKeyDown = true;
        } else if (!k.down && s.keyHeld[i]) {
            s.keyHeld[i] = 0;
            s.keyUp[i] = 1;
        }
    }
}

// The upper bound keeps the shift within the positive range of an int; other button numbers read
// as not pressed.
bool ButtonBit(int mask, int button) { return button >= 0 && button < 31 && (mask & (1 << button)) != 0; }

} // namespace

// ---- touches ----

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    // A bad index is logged and answered with a default Touch, so the caller still gets a value.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (" + std::to_string(t.size()) +
                   " touches)");
        return Touch();
    }
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool value) { S().touchSupported = value; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool value) { S().multiTouch = value; }

// ---- mouse ----

Vector3 Input::mousePosition() { return Vector3(S().mousePosition, 0.0f); }
bool Input::GetMouseButton(int button) { return ButtonBit(S().buttons, button); }
bool Input::GetMouseButtonDown(int button) { return ButtonBit(S().buttonsDown, button); }
bool Input::GetMouseButtonUp(int button) { return ButtonBit(S().buttonsUp, button); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::mousePresent() { return S().mousePresent; }

float Input::GetAxis(std::string_view name) {
    const State& s = S();
    // Opposite directions cancel out: left and right held together give 0.
    auto digital = [](bool plus, bool minus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); };
    if (name == "Mouse ScrollWheel") return s.scroll.y * kAxisPerNotch;
    if (name == "Mouse X") return s.mouseDelta.x * kAxisPerPixel;
    if (name == "Mouse Y") return s.mouseDelta.y * kAxisPerPixel;
    if (name == "Horizontal")
        return digital(Held(KeyCode::RightArrow) || Held(KeyCode::D), Held(KeyCode::LeftArrow) || Held(KeyCode::A));
    if (name == "Vertical")
        return digital(Held(KeyCode::UpArrow) || Held(KeyCode::W), Held(KeyCode::DownArrow) || Held(KeyCode::S));
    Log::Error("Input axis '" + std::string(name) + "' is not set up");
    return 0.0f;
}

// ---- keys ----

bool Input::GetKey(KeyCode key) { return Held(key); }

bool Input::GetKeyDown(KeyCode key) {
    int k = KeyIndex(key);
    return k >= 0 && S().keyDown[k];
}

bool Input::GetKeyUp(KeyCode key) {
    int k = KeyIndex(key);
    return k >= 0 && S().keyUp[k];
}

bool Input::anyKey() {
    const State& s = S();
    // Mouse buttons count as keys here, as they do in anyKeyDown.
    if (s.buttons != 0) return true;
    for (unsigned char held : s.keyHeld)
        if (held) return true;
    return false;
}

bool Input::anyKeyDown() { return S().anyKeyDown || S().buttonsDown != 0; }

// ---- the frame ----

void Input::SetSource(std::unique_ptr<InputSource> source) {
    // The old source is destroyed here, so pointers obtained from source() before this call become
    // invalid.
    S().source = std::move(source);
    Install();
}

InputSource* Input::source() { return S().source.get(); }

void Input::Install() {
    State& s = S();
    // A second hook would apply a second frame within the same world frame and wipe the edges
    // before the game could read them.
    if (s.hookId != 0) return;
    s.hookId = World::Get().AddHook(FramePhase::Input, [] { Input::BeginFrame(); });
}

bool Input::installed() { return S().hookId != 0; }

void Input::BeginFrame() {
    InputFrame events;
    // Without a source an empty frame is still applied, which clears the previous frame's edges
    // and moves touches on from Began.
    if (InputSource* src = S().source.get()) src->Poll(events);
    ApplyFrame(events, Time::unscaledDeltaTime());
}

void Input::ApplyFrame(const InputFrame& events, float deltaTime) {
    State& s = S();
    // A negative step counts as zero, so the clock does not run backwards. It must advance before
    // the touches are built, since tap timing reads it.
    s.clock += deltaTime > 0.0f ? deltaTime : 0.0f;
    BuildTouches(s, events, deltaTime);
    BuildMouse(s, events);
    BuildKeys(s, events);
}

void Input::Reset() {
    State& s = S();
    // The hook goes first, because overwriting the state loses its id. The source is destroyed
    // with the old state, so polling resumes only after a new SetSource.
    if (s.hookId != 0) World::Get().RemoveHook(s.hookId);
    s = State();
}

} // namespace eng
