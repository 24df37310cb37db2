// The keyboard-driven UI pointer: movement and its screen clamp, and the
// press, drag, release and click sequence it sends to the elements it hits.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/cursor/DrawDebugCursor.h"
#include "game/cursor/KeyboardCursorSimulator.h"
#include "game/cursor/UICursorSimulator.h"

namespace {

using eng::GameObject;
using eng::KeyCode;

// Logs the events it hears; the click handler sits on its parent.
struct Element : eng::Behaviour, eng::IPointerDownHandler, eng::IPointerUpHandler, eng::IBeginDragHandler,
                 eng::IDragHandler, eng::IEndDragHandler {
    // Must be set before an event arrives, as the handlers write through it unchecked. All
    // elements share one string, so its text records the order across objects.
    std::string* log = nullptr;
    void OnPointerDown(eng::PointerEventData&) override { *log += "down "; }
    void OnPointerUp(eng::PointerEventData&) override { *log += "up "; }
    void OnBeginDrag(eng::PointerEventData&) override { *log += "begin "; }
    void OnDrag(eng::PointerEventData&) override { *log += "drag "; }
    void OnEndDrag(eng::PointerEventData&) override { *log += "end "; }
};
// The raycaster returns only the child area, so a click gets here only if the simulator looks up
// through the hit object's parents.
struct Clicker : eng::Behaviour, eng::IPointerClickHandler {
    std::string* log = nullptr;
    void OnPointerClick(eng::PointerEventData&) override { *log += "click "; }
};

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = &eng::Input::UseSource<eng::TestInputSource>();
        eng::Screen::SetSize(1000, 500);
        // Real time stands still unless a test changes now, so the held time is exact however many
        // frames run.
        eng::Time::SetRealtimeSource([this] { return now; });
        GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        // Two elements: the left half of the screen and the right half.
        for (int i = 0; i < 2; ++i) {
            GameObject* parent = GameObject::Create(i == 0 ? "Left" : "Right");
            parent->AddComponent<Clicker>()->log = &log;
            GameObject* child = GameObject::Create("Area");
            child->transform()->SetParent(parent->transform(), false);
            child->AddComponent<Element>()->log = &log;
            areas[i] = child;
        }
        // The middle belongs to the right half: x = 500 is not below 500, so a pointer at the
        // centre is over Right.
        eng::PointerEvents::AddRaycaster([this](const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out) {
            if (e.position.y > 400) return;  // the top strip holds nothing
            out.push_back({areas[e.position.x < 500 ? 0 : 1], 1.0f});
        });
        GameObject* go = GameObject::Create("Pointer");
        sim = go->AddComponent<UICursorSimulator>();
        keys = go->AddComponent<KeyboardCursorSimulator>();
        // Start and Update are called by hand because no test here runs the world's own frame. The
        // pointer starts before the keys that steer it.
        sim->Start();
        keys->Start();
    }
    void Frame() {
        // Time and input move on first, so both updates see this frame's key changes.
        eng::Time::BeginFrame(1.0f / 60.0f);
        eng::Input::BeginFrame();
        // Component order: the pointer's record follows before the keys act.
        sim->Update();
        keys->Update();
    }
    double now = 100.0;
    std::string log;
    GameObject* areas[2] = {};
    eng::TestInputSource* input = nullptr;
    UICursorSimulator* sim = nullptr;
    KeyboardCursorSimulator* keys = nullptr;
};

TEST_F(SimulatorTest, ArrowsMoveByTheSpeedPerFrameAndStopAtTheEdges) {
    EXPECT_EQ(sim->targetPosition(), eng::Vector2(500, 250)) << "starts at the centre";
    input->KeyDown(KeyCode::UpArrow);
    input->KeyDown(KeyCode::RightArrow);
    Frame();
    // 0.025 * 500 = 12.5, added in full on both axes, so a diagonal is not shortened to the length
    // of a straight move.
    EXPECT_EQ(sim->targetPosition(), eng::Vector2(512.5f, 262.5f)) << "0.025 of the shorter side on each axis";
    // Unclamped, 61 steps of 12.5 would reach (1262.5, 1012.5), so both axes meet their limits.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(sim->targetPosition(), eng::Vector2(1000, 500));
}

TEST_F(SimulatorTest, AQuickPressAndReleaseOverOneElementClicksIt) {
    input->KeyDown(KeyCode::Space);
    Frame();
    EXPECT_EQ(sim->_cursorColor, UICursorSimulator::CURSOR_COLOR_DOWN);
    Frame();
    // Held for 0.2 seconds, which still clicks; the next test shows that 0.25 does not.
    now += 0.2;
    input->KeyUp(KeyCode::Space);
    Frame();
    // The release is reported before the drag ends, and the click comes last, though begin and
    // drag were sent without any movement.
    EXPECT_EQ(log, "down begin drag drag up end click ");
    EXPECT_EQ(sim->_cursorColor, UICursorSimulator::CURSOR_COLOR_UP);
    EXPECT_FLOAT_EQ(sim->_cursorSize, UICursorSimulator::CURSOR_SIZE_UP);
}

TEST_F(SimulatorTest, ASlowReleaseOrOneOverAnotherElementSendsNoClick) {
    struct Case { double held; int rightSteps; };
    // Each case breaks one condition: the first holds too long over the same element, the second
    // releases early enough but over the other one.
    for (const Case& c : {Case{0.25, 0}, Case{0.1, 1}}) {
        log.clear();
        sim->ResetCursorToCenter();
        // The centre counts as Right, so one step left puts the press over Left. Two equal steps
        // back then end one step right of the centre, over Right.
        sim->MoveTarget({-1, 0});
        input->KeyDown(KeyCode::Space);
        Frame();
        for (int i = 0; i < c.rightSteps * 2; ++i) sim->MoveTarget({1, 0});
        Frame();  // the pointer's record follows the move
        input->KeyUp(KeyCode::Space);
        // The clock is moved before the frame, since the key release is only acted on inside it.
        now += c.held;
        Frame();
        EXPECT_EQ(log, "down begin drag drag up end ") << c.held << " " << c.rightSteps;
    }
}

TEST_F(SimulatorTest, APressOverNothingChangesOnlyTheDisc) {
    // Enough steps to enter the strip above y = 400, where the raycaster returns no hit.
    for (int i = 0; i < 20; ++i) sim->MoveTarget({0, 1});
    // Lets the pointer's record catch up with the moves; otherwise the press would be judged at
    // the old position.
    sim->Update();
    sim->SimulateDown();
    EXPECT_EQ(sim->_cursorColor, UICursorSimulator::CURSOR_COLOR_DOWN);
    EXPECT_FLOAT_EQ(sim->_cursorSize, UICursorSimulator::CURSOR_SIZE_DOWN);
    sim->SimulateUp();
    EXPECT_EQ(log, "");
    sim->Update();
    ASSERT_TRUE(sim->_drawDebugCursor);
    // One disc for each of the two Update calls; nothing has repainted the overlay, so the queue
    // was not emptied.
    EXPECT_EQ(sim->_drawDebugCursor->_cursorCount, 2) << "the disc is queued every frame";
}

} // namespace
