// The touch hub: who owns a new touch (the UI first; then, for the only live
// touch, non-physical touchables and ray-cast pieces, nearest first; then the
// camera rig), when a touch stops being a tap and where it goes then, single
// taps, input off and on, and owners that switch input off from inside their
// own callbacks.
//
// The main camera looks along +z from z = -10 (orthographic, 5 units half
// height on a 1080 x 1920 screen), so the screen centre's ray runs along the
// z axis through the origin. A scene-set UI handler keeps the tap radius at
// its 32 pixels.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/RenderDebug.h"
#include "game/cursor/QLCursor.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ICameraRig.h"
#include "game/scene/SceneEvent.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchHandler.h"
#include "game/ui/UICamera.h"
#include "game/ui/UITouchHandler.h"
#include "game/ui/UITouchable.h"
#include "tests/game/touch/TouchProbe.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

// Drives the touch hub end to end by feeding scripted input into a small scene and running the
// world frame by frame. The fixture builds a UI root with its own camera, and a main camera
// carrying the rig's touchable and the hub; helpers add UI areas, colliders and non-physical
// touchables. Scripted input takes effect when a frame runs, while direct hub calls such as
// DisableInput or SimulateEvent act at once. Outcomes are read from the hub's live touches and the
// ordered call names the probes record. Time is counted in frames of this length, so 30 frames are
// half a second.
constexpr float kFrame = 1.0f / 60.0f;
const Vector2 kCentre(540.0f, 960.0f);

// The camera rig as the hub sees it.
class TestRig : public eng::Behaviour, public ICameraRig {
public:
    const eng::Vector2* PanBoundsSize() const override { return nullptr; }
    bool AllowsFreeZoom() const override { return false; }
    void SetHasMouseWheelFocus(bool value) override { wheelFocus = value; }
    // Starts at -1 so that a rig that was never told anything fails a check for either 0 (false)
    // or 1 (true).
    int wheelFocus = -1;
};

// Shared scene for the hub tests. SetUp creates the objects but runs no frame, so a test first
// adds its own pieces and then calls Frame() before pressing.
class TouchHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is kept as a pointer because the tests queue fingers and mouse moves on it
        // directly.
        input = &eng::Input::UseSource<eng::TestInputSource>();
        // The UI root draws with a camera of its own; its tree holds the UI touchables.
        GameObject* uiObject = GameObject::Create("UI");
        // Far off to the side, so the UI tree lies outside the main camera's view, which reaches 5
        // units up and down from the z axis.
        uiObject->transform()->SetPosition({5000.0f, 0.0f, 0.0f});
        auto* uiCamera = uiObject->AddComponent<eng::Camera>();
        uiCamera->orthographic = true;
        uiCamera->depth = 10.0f;
        root = uiObject->AddComponent<UICamera>();
        ui = uiObject->AddComponent<UITouchHandler>();
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        auto* cam = camera->AddComponent<eng::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
        // The rig's touchable: the first touchable on the rig's object.
        rig = camera->AddComponent<TouchProbe>();
        // Lets the rig take a touch that has stopped being a tap; the drag and long mouse press
        // cases rely on the rig as the last taker.
        rig->claimOnTouchNotTap = true;
        camera->AddComponent<TestRig>();
        hub = camera->AddComponent<TouchHandler>();
        hub->_uiHandler = ui;
    }

    // A UI touchable whose area covers the screen rectangle (pixels) once laid out.
    template <class T = UITouchable>
    T* UIArea(const char* name, eng::Rect screen) {
        GameObject* go = GameObject::Create(name);
        // The node hangs below the UI handler's object, which is also the UI root, so the root can
        // find it in its tree.
        go->transform()->SetParent(ui->transform(), false);
        go->transform()->SetLocalPosition({0.0f, 0.0f, 10.0f});
        auto* node = go->AddComponent<UILayout>();
        T* touchable = go->AddComponent<T>();
        // With no margin the touch area is exactly the laid-out node, so the pixel rectangles in
        // the tests can be read literally.
        touchable->touchMargin = 0.0f;
        // Both corners go from pixels to the root's units before the size is taken. With a root
        // 640 units wide on 1080 pixels, a 100 pixel side becomes about 59.3 units.
        const Vector2 lo = root->ScreenToDPPoint({screen.x, screen.y, 0.0f});
        const Vector2 hi = root->ScreenToDPPoint({screen.xMax(), screen.yMax(), 0.0f});
        node->layoutWidth = hi.x - lo.x;
        node->layoutHeight = hi.y - lo.y;
        node->layoutMarginLeft = lo.x - root->left();
        // Screen y grows upwards but the top margin is measured downwards from the root's top
        // edge, so it is the rectangle's upper edge, hi.y, that counts.
        node->layoutMarginTop = root->top() - hi.y;
        // The root has to collect its children again after a node is added; the layout itself
        // follows in the next frame, so callers run one before pressing.
        root->FindChildren();
        return touchable;
    }

    // A piece on the "Touchable" layer: a unit box centred on the screen centre's ray at depth z.
    TouchProbe* Piece(const char* name, float z) {
        GameObject* go = Solid(name, z);
        return go->AddComponent<TouchProbe>();
    }
    // A collider on the layer without a touchable.
    GameObject* Solid(const char* name, float z) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(eng::Project::NameToLayer("Touchable"));
        go->transform()->SetPosition({0.0f, 0.0f, z});
        go->AddComponent<eng::BoxCollider>();
        return go;
    }
    // A touchable with no collider, so a ray cannot find it. It competes through the fixed
    // hitDistance given here and has to be registered with the hub to be considered.
    TouchProbe* NonPhysical(const char* name, float distance) {
        auto* t = GameObject::Create(name)->AddComponent<TouchProbe>();
        t->hitDistance = distance;
        hub->RegisterNonPhysicalTouchable(t);
        return t;
    }

    static void Frame() { eng::World::Get().RunFrame(kFrame); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Gives null both when no touch with this id is live and when the touch is live but unowned;
    // tests that need the difference also ask GetTouch or liveTouchCount.
    GameObject* OwnerOf(int id) const {
        GameTouch* t = hub->GetTouch(id);
        return t ? t->owner.get() : nullptr;
    }
    // A finger down at the point, owned at once; gives the owner.
    GameObject* Press(Vector2 at = kCentre, int finger = 0) {
        // The finger stays down after the call. A test that wants a fresh press with the same
        // finger has to queue TouchUp first.
        input->TouchDown(finger, at);
        Frame();
        return OwnerOf(finger);
    }

    eng::TestInputSource* input = nullptr;
    UITouchHandler* ui = nullptr;
    UICamera* root = nullptr;
    GameObject* camera = nullptr;
    TouchProbe* rig = nullptr;
    TouchHandler* hub = nullptr;
};

// ---- owners of a new touch -----------------------------------------------------------------

TEST_F(TouchHubTest, TheUIIsAskedFirstAndTakesTheTouchFromThePieceBehindIt) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    // Covers pixels 500 to 600 across and 900 to 1000 up, so the default press at (540, 960) lands
    // inside it.
    auto* button = UIArea("Button", {500.0f, 900.0f, 100.0f, 100.0f});
    GameObject* buttonObject = button->gameObject();
    Frame();

    EXPECT_EQ(Press(), buttonObject);
    EXPECT_TRUE(piece->calls.empty());
    input->TouchUp(0);
    // 40 frames are about 0.67 s, past the half second in which another press would count as a
    // double tap and be refused.
    Frames(40);

    // A disabled button refuses the touch, so the same press now falls through the UI to the
    // piece.
    button->isEnabled = false;
    EXPECT_EQ(Press(), piece->gameObject());
    EXPECT_EQ(piece->Names(), "began");
}

TEST_F(TouchHubTest, ASecondFingerReachesNoPieceAndTakesTheFirstTouchToTheCamera) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    EXPECT_EQ(Press(kCentre, 0), piece->gameObject());
    // The second finger also lands on the piece, but only the camera may have it.
    EXPECT_EQ(Press(kCentre + Vector2(5.0f, 0.0f), 1), camera);
    EXPECT_EQ(OwnerOf(0), camera);
    EXPECT_EQ(piece->Names(), "began cancelled");
    // The size has to be right before the calls are indexed. The order shows that the first finger
    // is handed to the rig before the second one begins there.
    ASSERT_EQ(rig->calls.size(), 2u);
    EXPECT_EQ(rig->calls[0].what, "began");
    EXPECT_EQ(rig->calls[0].id, 0);
    EXPECT_EQ(rig->calls[1].id, 1);
}

TEST_F(TouchHubTest, AFirstTouchTheCameraAlreadyOwnsIsNotHandedOverAgain) {
    Frame();
    EXPECT_EQ(Press(Vector2(100.0f, 100.0f), 0), camera);
    EXPECT_EQ(Press(Vector2(900.0f, 100.0f), 1), camera);
    // One "began" for each finger: the first touch gets neither a cancel nor a second "began" when
    // the other finger lands.
    EXPECT_EQ(rig->Names(), "began began");
}

// nearFirst sets the creation order, nearAccepts whether the nearer piece is enabled, and winner
// is the name of the object that should own the touch.
struct NearestCase {
    bool nearFirst;
    bool nearAccepts;
    const char* winner;
};

class NearestHitTest : public TouchHubTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestHitTest, TheNearestAcceptingPieceWinsWhateverTheOrderTheyWereMadeIn) {
    const NearestCase c = GetParam();
    TouchProbe* near = nullptr;
    TouchProbe* far = nullptr;
    if (c.nearFirst) {
        // The boxes' front faces are at z = -0.5 and z = 2.5, so from the near plane at -9.7 the
        // ray meets them after 9.2 and 12.2 units.
        near = Piece("Near", 0.0f);
        far = Piece("Far", 3.0f);
    } else {
        far = Piece("Far", 3.0f);
        near = Piece("Near", 0.0f);
    }
    near->isEnabled = c.nearAccepts;
    Frame();
    GameObject* owner = Press();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->name(), c.winner);
    // The loser must hear nothing at all, not even a "began" followed by a cancel.
    EXPECT_EQ((owner == near->gameObject() ? far : near)->calls.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Order, NearestHitTest,
                         ::testing::Values(NearestCase{true, true, "Near"}, NearestCase{false, true, "Near"},
                                           // A refusing piece neither competes nor hides what is behind it.
                                           NearestCase{true, false, "Far"}, NearestCase{false, false, "Far"}));

TEST_F(TouchHubTest, AColliderWithoutATouchableHidesThePieceButNotANonPhysicalTouchable) {
    TouchProbe* piece = Piece("Piece", 1.0f);
    // The wall's front face is at z = -1.5 and the piece's at 0.5, so the ray meets the wall first
    // and the touch goes on to the camera.
    Solid("Wall", -1.0f);
    Frame();
    EXPECT_EQ(Press(), camera);
    EXPECT_TRUE(piece->calls.empty());
    input->TouchUp(0);
    Frames(40);

    // At distance 50 this is far behind the wall, yet it takes the touch: colliders without a
    // touchable do not block registered non-physical touchables.
    TouchProbe* walk = NonPhysical("TapToWalk", 50.0f);
    EXPECT_EQ(Press(), walk->gameObject());
    EXPECT_TRUE(piece->calls.empty());
}

// overrides is the piece's flag, the next two fields describe the non-physical touchable, and
// winner names the expected owner.
struct OverrideCase {
    bool overrides;
    float nonPhysicalDistance;
    bool nonPhysicalAccepts;
    const char* winner;
};

class NonPhysicalTest : public TouchHubTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(NonPhysicalTest, RayCastPiecesCompeteWithAnAcceptingNonPhysicalOnlyWhenTheyOverrideIt) {
    const OverrideCase c = GetParam();
    // The piece's front face is 9.2 along the ray (from the near plane at z = -9.7 to z = -0.5).
    TouchProbe* piece = Piece("Piece", 0.0f);
    piece->overrideNonPhysicals = c.overrides;
    TouchProbe* walk = NonPhysical("TapToWalk", c.nonPhysicalDistance);
    walk->isEnabled = c.nonPhysicalAccepts;
    Frame();
    GameObject* owner = Press();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->name(), c.winner);
}

// The piece is at 9.2. Without the override flag it loses even to a touchable at 50; with the flag
// the smaller distance decides, so it beats 50 but loses to 5. In the last row the non-physical at
// 5 refuses, so it does not compete and the piece wins without the flag.
INSTANTIATE_TEST_SUITE_P(Rules, NonPhysicalTest,
                         ::testing::Values(OverrideCase{false, 50.0f, true, "TapToWalk"},
                                           OverrideCase{true, 50.0f, true, "Piece"},
                                           OverrideCase{true, 5.0f, true, "TapToWalk"},
                                           OverrideCase{false, 5.0f, false, "Piece"}));

TEST_F(TouchHubTest, OnEqualDistancesTheEarlierRegisteredCandidateWins) {
    TouchProbe* first = NonPhysical("First", 3.0f);
    // Same distance as the first, so registration order is the only thing left to decide between
    // them.
    NonPhysical("Second", 3.0f);
    Frame();
    EXPECT_EQ(Press(), first->gameObject());
}

TEST_F(TouchHubTest, ATouchNobodyTakesStaysLiveAndUnowned) {
    // With the rig disabled there is no taker left, but the record must still exist so that the
    // later lift has something to end.
    rig->isEnabled = false;
    Frame();
    EXPECT_EQ(Press(), nullptr);
    EXPECT_EQ(hub->liveTouchCount(), 1);
    input->TouchUp(0);
    Frame();
    EXPECT_EQ(hub->liveTouchCount(), 0);
}

// ---- debug lines of the hit test ---------------------------------------------------------------

// The line of each colour the hit test queued, or none.
const RenderDebugLine* LineOf(const RenderDebug& debug, eng::Color colour) {
    // Items of other kinds are skipped by the cast. A second line of the same colour is reported
    // as a failure and the search goes on, so the caller gets the last match.
    const RenderDebugLine* found = nullptr;
    for (const auto& item : debug.items())
        if (auto* line = dynamic_cast<const RenderDebugLine*>(item.get()); line && line->color == colour) {
            EXPECT_EQ(found, nullptr) << "two lines of one colour";
            found = line;
        }
    return found;
}

TEST_F(TouchHubTest, InADevelopmentBuildTheRayIsDrawnToEachHitInTheColourOfWhatItFound) {
    // This switch is global, so it is set before the press that should draw and turned off again
    // below for the second half.
    eng::Application::SetDevelopmentBuild(true);
    RenderDebug* debug = GameObject::Create("RenderDebug")->AddComponent<RenderDebug>();
    // Front to back: a piece that refuses, one that takes the touch, a solid wall.
    Piece("Refuses", -2.0f)->isEnabled = false;
    TouchProbe* piece = Piece("Takes", 0.0f);
    Solid("Wall", 2.0f);
    Frame();
    ASSERT_TRUE(debug->items().empty());
    EXPECT_EQ(Press(), piece->gameObject());

    // The same ray the hub should have cast; its origin is compared with the start of each drawn
    // line.
    const eng::Ray ray = eng::Camera::main()->ScreenPointToRay(Vector3(kCentre.x, kCentre.y, 0.0f));
    struct Expected {
        const char* what;
        eng::Color colour;
        // Half a unit in front of the box centre: centres at 0, -2 and 2 give faces at -0.5, -2.5
        // and 1.5.
        float frontFaceZ; // each box is a unit cube centred on the ray
    };
    for (const Expected& e : {Expected{"accepted", eng::Color(0.0f, 1.0f, 0.0f, 1.0f), -0.5f},
                              Expected{"refused", eng::Color(0.5f, 0.5f, 0.5f, 1.0f), -2.5f},
                              Expected{"blocking", eng::Color(1.0f, 0.0f, 0.0f, 1.0f), 1.5f}}) {
        const RenderDebugLine* line = LineOf(*debug, e.colour);
        ASSERT_NE(line, nullptr) << e.what;
        EXPECT_EQ(line->from, ray.origin) << e.what;
        EXPECT_NEAR(line->to.x, 0.0f, 1e-4f) << e.what;
        EXPECT_NEAR(line->to.y, 0.0f, 1e-4f) << e.what;
        EXPECT_NEAR(line->to.z, e.frontFaceZ, 1e-4f) << e.what;
        EXPECT_EQ(line->timeout, 1.0f) << e.what;
        EXPECT_FALSE(line->onScreen) << e.what;
    }
    // Three hits, three lines: the wall is drawn although it lies behind the piece that took the
    // touch.
    EXPECT_EQ(debug->items().size(), 3u);

    // Outside a development build the same touch draws nothing.
    input->TouchUp(0);
    // 90 frames are 1.5 s, longer than the lines' timeout of 1 s.
    Frames(90); // the lines age out
    ASSERT_TRUE(debug->items().empty());
    eng::Application::SetDevelopmentBuild(false);
    EXPECT_EQ(Press(), piece->gameObject());
    EXPECT_TRUE(debug->items().empty());
}

// ---- taps ----------------------------------------------------------------------------------

TEST_F(TouchHubTest, AQuickTapEndsAsATapAndIsReportedAsASingleTapHalfASecondAfterTheLift) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    Press();
    Frames(10);
    input->TouchUp(0);
    Frame();
    ASSERT_EQ(piece->Names(), "began ended");
    EXPECT_EQ(piece->calls[1].tapCount, 1);
    // 29 frames after the lift are 0.483 s, just short of the half second; three more make 0.533
    // s, just past it. The margin on both sides keeps rounding of the frame time from deciding the
    // result.
    Frames(29);
    EXPECT_EQ(piece->Count("single"), 0);
    Frames(3);
    EXPECT_EQ(piece->Count("single"), 1);
    // Another full second shows that the report is sent once and not repeated.
    Frames(60);
    EXPECT_EQ(piece->Count("single"), 1);
}

TEST_F(TouchHubTest, ASecondTapSoonAfterIsADoubleTapThatDefaultTouchablesRefuse) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    Press();
    input->TouchUp(0);
    // The lift and the wait take 18 frames, 0.3 s, so the next press is still within the double
    // tap time, and 4 pixels away is close enough to count as the same spot.
    Frames(18);
    EXPECT_EQ(Press(kCentre + Vector2(4.0f, 0.0f)), nullptr);
    ASSERT_NE(hub->GetTouch(0), nullptr);
    EXPECT_EQ(hub->GetTouch(0)->tapCount, 2);
    input->TouchUp(0);
    Frames(90);
    // No "single" appears even after 1.5 s: the second tap withdraws the pending report of the
    // first.
    EXPECT_EQ(piece->Names(), "began ended");
    EXPECT_EQ(rig->Count("began"), 0);
}

TEST_F(TouchHubTest, AStillFingerStaysATapButAStillMouseStopsBeingOneAfterHalfASecond) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    Press();
    // Two seconds, four times the limit that the mouse is held to below.
    Frames(120);
    ASSERT_NE(hub->GetTouch(0), nullptr);
    EXPECT_EQ(hub->GetTouch(0)->tapCount, 1);
    EXPECT_EQ(piece->Names(), "began");
    input->TouchUp(0);
    // Leaves time for a late single tap report to arrive before the calls are cleared, so it
    // cannot mix with those of the mouse.
    Frames(60);
    piece->calls.clear();

    input->MouseMove(kCentre);
    input->MouseDown();
    Frame();
    EXPECT_EQ(OwnerOf(TouchHandler::MOUSE_TOUCH_ID), piece->gameObject());
    // Still within the half second after the press; the three frames that follow carry the held
    // button past it.
    Frames(29);
    EXPECT_EQ(hub->GetTouch(TouchHandler::MOUSE_TOUCH_ID)->tapCount, 1);
    Frames(3);
    // Given up by the piece (which claims taps only) and taken by the rig; the piece hears no cancel.
    EXPECT_EQ(hub->GetTouch(TouchHandler::MOUSE_TOUCH_ID)->tapCount, 0);
    EXPECT_EQ(OwnerOf(TouchHandler::MOUSE_TOUCH_ID), camera);
    EXPECT_EQ(piece->Names(), "began");
    EXPECT_EQ(rig->Names(), "began");
}

// pixels is how far the finger moves in one step, framesBeforeMove how many frames after the press
// the move arrives.
struct WanderCase {
    float pixels;
    int framesBeforeMove;
    bool stillATap;
};

class TapEndTest : public TouchHubTest, public ::testing::WithParamInterface<WanderCase> {};

TEST_P(TapEndTest, ATapEndsWhenItWandersBeyondTheRadiusOrMovesTooFastAfterAnEighthOfASecond) {
    const WanderCase c = GetParam();
    Frame();
    Press(Vector2(100.0f, 100.0f));
    // Press has used one frame and the move takes another, so the move arrives framesBeforeMove
    // frames after the press: 12 gives 12 / 60 = 0.2 s, and 30 pixels in that time are 150 px/s.
    Frames(c.framesBeforeMove - 1);
    input->TouchMove(0, Vector2(100.0f + c.pixels, 100.0f));
    Frame();
    ASSERT_NE(hub->GetTouch(0), nullptr);
    EXPECT_EQ(hub->GetTouch(0)->isTap(), c.stillATap);
}

// Two limits are probed: a distance of 32 pixels from the start, and a speed of 4 x 32 = 128 px/s
// that counts once 0.125 s have passed. The second row moves at 1800 px/s but after one frame, so
// it remains a tap.
INSTANTIATE_TEST_SUITE_P(Radius32, TapEndTest,
                         ::testing::Values(WanderCase{33.0f, 1, false},   // beyond the radius at once
                                           WanderCase{30.0f, 1, true},    // fast, but too early for the speed test
                                           WanderCase{30.0f, 6, true},    // 300 px/s at 0.1 s: no speed test yet
                                           WanderCase{30.0f, 12, false},  // 150 px/s at 0.2 s, above 4 x 32
                                           WanderCase{20.0f, 12, true})); // 100 px/s at 0.2 s

TEST_F(TouchHubTest, ADragOffATapOnlyPieceIsOfferedAgainAndTheHandleBehindItTakesIt) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    TouchProbe* handle = Piece("Handle", 3.0f);
    // The first flag lets the handle take a touch that is no longer a tap, the second lets it keep
    // one; the piece in front has the defaults and does neither.
    handle->claimOnTouchNotTap = true;
    handle->releaseOnTouchNotTap = false;
    Frame();
    EXPECT_EQ(Press(), piece->gameObject());
    // 40 pixels exceed the tap radius of 32, yet at 192 pixels a unit they are about 0.21 units,
    // so the finger is still over both boxes, which reach 0.5 units to the side.
    input->TouchMove(0, kCentre + Vector2(40.0f, 0.0f));
    Frame();
    EXPECT_EQ(OwnerOf(0), handle->gameObject());
    input->TouchMove(0, kCentre + Vector2(60.0f, 0.0f));
    Frame();
    input->TouchUp(0);
    Frame();
    // The piece hears the move that ended the tap and then loses the touch without a cancel.
    EXPECT_EQ(piece->Names(), "began moved");
    EXPECT_EQ(handle->Names(), "began moved ended");
    EXPECT_EQ(handle->calls[0].tapCount, 0);
}

// ---- input off and on; owners that switch input off ----------------------------------------------

TEST_F(TouchHubTest, DisablingInputCancelsADragAndTheFingersLaterEventsAreIgnored) {
    TouchProbe* handle = Piece("Handle", 0.0f);
    handle->claimOnTouchNotTap = true;
    handle->releaseOnTouchNotTap = false;
    Frame();
    Press();
    // Ends the tap, but the handle keeps the touch because it does not release on that, so what
    // gets cancelled next is a drag.
    input->TouchMove(0, kCentre + Vector2(50.0f, 0.0f));
    Frame();
    hub->DisableInput();
    EXPECT_TRUE(hub->touchDisabled());
    EXPECT_EQ(hub->liveTouchCount(), 0);
    EXPECT_EQ(handle->Names(), "began moved cancelled");
    // The finger is still down when input returns. Its touch record is gone, so the move and lift
    // below must neither revive it nor reach the handle.
    hub->EnableInput();
    input->TouchMove(0, kCentre + Vector2(80.0f, 0.0f));
    Frame();
    input->TouchUp(0);
    Frame();
    EXPECT_EQ(handle->Names(), "began moved cancelled");
    EXPECT_EQ(hub->liveTouchCount(), 0);
}

TEST_F(TouchHubTest, WhileInputIsOffNoTouchIsMade) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    hub->DisableInput();
    Press();
    EXPECT_EQ(hub->liveTouchCount(), 0);
    EXPECT_TRUE(piece->calls.empty());
}

TEST_F(TouchHubTest, AnOwnerThatSwitchesInputOffInItsEndCallbackAlsoHearsTheCancel) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    // Runs inside the hub's own end handling, while the touch still counts as live, so switching
    // input off reaches this touch a second time.
    piece->onEnded = [this](GameTouch&) { hub->DisableInput(); };
    Frame();
    Press();
    input->TouchUp(0);
    Frame();
    EXPECT_EQ(piece->Names(), "began ended cancelled");
    // Both callbacks must be given the same touch record, not a copy or a new one.
    EXPECT_EQ(piece->calls[1].record, piece->calls[2].record);
    EXPECT_EQ(hub->liveTouchCount(), 0);
    ASSERT_NE(hub->lastEndedTouch(), nullptr);
    EXPECT_EQ(hub->lastEndedTouch()->id, 0);
    // Longer than the half second after which a tap would be reported; switching input off has
    // dropped that report.
    Frames(40);
    EXPECT_EQ(piece->Count("single"), 0);
}

TEST_F(TouchHubTest, AnOwnerThatSwitchesInputOffInItsCancelCallbackIsCancelledOnce) {
    TouchProbe* handle = Piece("Handle", 0.0f);
    handle->onCancelled = [this](GameTouch&) { hub->DisableInput(); };
    Frame();
    Press();
    // The second finger makes the hub cancel the first touch at the piece, and the callback
    // switches input off in the middle of that hand-over.
    Press(Vector2(100.0f, 100.0f), 1);
    // The hand-over to the camera tells the handle; its reaction switches input off.
    EXPECT_EQ(hub->liveTouchCount(), 0);
    EXPECT_TRUE(hub->touchDisabled());
    EXPECT_GE(handle->Count("cancelled"), 1);

    hub->EnableInput();
    input->TouchUp(0);
    input->TouchUp(1);
    // Long enough after the cancel for a new touch not to be a double tap
    // (the cancelled tap is reported as a single tap meanwhile).
    Frames(40);
    handle->calls.clear();
    Press();
    // The cancel callback calls DisableInput again from within this call. The nested call must not
    // cancel the same touch twice, hence exactly one "cancelled" below.
    hub->DisableInput();
    EXPECT_EQ(handle->Names(), "began cancelled");
}

TEST_F(TouchHubTest, AnOwnerThatSwitchesInputOffWhenItTakesATouchStopsTheRestOfTheFrame) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    piece->onBegan = [this](GameTouch&) { hub->DisableInput(); };
    Frame();
    // Both fingers go down before the same frame. The first one's owner switches input off, so the
    // second must not become a touch or reach the rig.
    input->TouchDown(0, kCentre);
    input->TouchDown(1, Vector2(100.0f, 100.0f));
    Frame();
    EXPECT_EQ(piece->Names(), "began cancelled");
    EXPECT_EQ(hub->liveTouchCount(), 0);
    EXPECT_TRUE(rig->calls.empty());
}

TEST_F(TouchHubTest, TheSceneEventsSwitchInputOffAndOn) {
    // This local root hides the fixture's UI root; it is the game scene whose events the hub
    // listens to.
    GameScene* root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    Press();
    root->GetEventHandler(SceneEvent::DisableInput)->Send();
    EXPECT_TRUE(hub->touchDisabled());
    EXPECT_EQ(piece->Names(), "began cancelled");
    root->GetEventHandler(SceneEvent::EnableInput)->Send();
    EXPECT_FALSE(hub->touchDisabled());
    root->GetEventHandler(SceneEvent::DisableInputAndHidePauseButton)->Send();
    EXPECT_TRUE(hub->touchDisabled());
    // One enable undoes any number of disables.
    hub->DisableInput();
    root->GetEventHandler(SceneEvent::EnableInput)->Send();
    EXPECT_FALSE(hub->touchDisabled());
}

// ---- records, the mouse and replays ----------------------------------------------------------------

TEST_F(TouchHubTest, ADuplicateTouchIdIsRefusedWithAnError) {
    Frame();
    // Has to exist before the refused call, since it collects what is logged while it is in scope.
    eng::LogCapture log;
    ASSERT_NE(hub->AddTouch(5, kCentre), nullptr);
    EXPECT_EQ(hub->AddTouch(5, kCentre), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Duplicate touch id 5"));
    EXPECT_EQ(hub->liveTouchCount(), 1);
    // A replayed Began for an id that is already live is treated more strictly than AddTouch: it
    // throws instead of returning null.
    GameTouch replayed(5);
    replayed.phase = eng::TouchPhase::Began;
    EXPECT_THROW(hub->SimulateEvent(replayed), std::runtime_error);
}

TEST_F(TouchHubTest, TheMouseIsATouchOnlyInsideTheScreenAndAPressEndsTheLiveOneFirst) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    input->MouseMove(Vector2(-10.0f, 960.0f));
    input->MouseDown();
    Frame();
    EXPECT_EQ(hub->liveTouchCount(), 0);
    // Releases the button pressed off screen, so that the next press at the centre starts from a
    // clean state.
    input->MouseUp();
    Frame();

    input->MouseMove(kCentre);
    input->MouseDown();
    Frame();
    const GameTouch* first = hub->GetTouch(TouchHandler::MOUSE_TOUCH_ID);
    ASSERT_NE(first, nullptr);
    // Released and pressed again within one frame.
    input->MouseUp();
    input->MouseDown();
    Frame();
    // The new press follows the release at once and so is a double tap, which the piece refuses:
    // it hears the end of the first touch but no second "began", while the new touch is live.
    EXPECT_EQ(piece->Names(), "began ended");
    EXPECT_EQ(hub->liveTouchCount(), 1);
    EXPECT_NE(hub->GetTouch(TouchHandler::MOUSE_TOUCH_ID), nullptr);
}

TEST_F(TouchHubTest, AClickPressedAndReleasedWithinOneFrameIsAWholeTap) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    input->MouseMove(kCentre);
    input->MouseDown();
    input->MouseUp();
    Frame();
    EXPECT_EQ(piece->Names(), "began ended");
    EXPECT_EQ(hub->liveTouchCount(), 0);
    // So the next finger is the only live touch and reaches the piece.
    Frames(40);
    EXPECT_EQ(Press(), piece->gameObject());
}

TEST_F(TouchHubTest, AReplayedTouchIsRoutedLikeALiveOne) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    Frame();
    GameTouch recorded(9);
    recorded.phase = eng::TouchPhase::Began;
    recorded.tapCount = 1;
    // Start, last and current position are equal, so the record has no travel or speed that could
    // end the tap, and the centre is where the piece lies.
    recorded.pos = recorded.lastPos = recorded.initialPos = kCentre;
    hub->SimulateEvent(recorded);
    EXPECT_EQ(OwnerOf(9), piece->gameObject());
    recorded.phase = eng::TouchPhase::Moved;
    // A replayed record may carry no owner; the live touch must keep the one it was given at its
    // start.
    recorded.owner = nullptr;
    hub->SimulateEvent(recorded);
    EXPECT_EQ(OwnerOf(9), piece->gameObject());
    recorded.phase = eng::TouchPhase::Ended;
    hub->SimulateEvent(recorded);
    // Three events give four calls, with two moves before the end, so a change in how replayed
    // phases are passed on shows up here.
    EXPECT_EQ(piece->Names(), "began moved moved ended");
    EXPECT_EQ(hub->liveTouchCount(), 0);
}

TEST_F(TouchHubTest, AskingForTouchLoggingIsAnError) {
    eng::LogCapture log;
    hub->EnableTouchLogging(false);
    // Switching logging off is silent; the error belongs to the request to switch it on.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    hub->EnableTouchLogging(true);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "Attempt to enable touch logging when ENABLE_TOUCH_LOGGING is not defined"));
}

// ---- the touch indicator and hover ------------------------------------------------------------------

TEST_F(TouchHubTest, TheIndicatorFollowsASingleTouchOwnedByAPieceButNotTheCameras) {
    TouchProbe* piece = Piece("Piece", 0.0f);
    GameObject* indicator = GameObject::Create("Indicator");
    hub->_interactionIndicator = indicator;
    Frame();
    Press();
    EXPECT_TRUE(hub->touchActive());
    // The reported point is the owning piece's own position, not the spot where the ray meets its
    // surface.
    EXPECT_EQ(hub->touchPosWorldSpace(), piece->transform()->position());
    // One unit in front of the camera's near plane, on the ray to the piece.
    EXPECT_NEAR(indicator->transform()->position().z, -10.0f + 0.3f + 1.0f, 1e-4f);
    // The second finger hands the first touch to the camera, and a touch owned by the camera does
    // not count as active.
    Press(Vector2(100.0f, 100.0f), 1);
    EXPECT_FALSE(hub->touchActive());
}

// Makes the game behave as landscape although the screen is 1080 x 1920, which the hover cases
// need.
class Landscape : public IOrientationOverrideProjectPlatformConfiguration {
    bool IsLandscape() override { return true; }
};

// A UI button: a UI touchable that shows hover.
class HoverButton : public UITouchable, public IHoverable {
public:
    // Set by the test before the pointer moves. Buttons that share one string record their calls
    // in the order they happened.
    std::string* log = nullptr;
    void OnHover() override { *log += objectName() + ".hover "; }
    void OnHoverEnd() override { *log += objectName() + ".end "; }
};

TEST_F(TouchHubTest, InLandscapeTheLastUIButtonHearsTheEndOfHoverBeforeTheNextHearsItsHover) {
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Landscape>());
    GameObject::Create("Cursor")->AddComponent<QLCursor>();
    std::string log;
    for (const char* name : {"One", "Two"}) {
        // "One" spans 300 to 400 pixels and "Two" 500 to 600, so pointer positions 350 and 550
        // fall inside them and (900, 900) is outside both.
        auto* b = UIArea<HoverButton>(name, {name[0] == 'O' ? 300.0f : 500.0f, 300.0f, 100.0f, 100.0f});
        b->log = &log;
    }
    Frame();
    input->MouseMove(Vector2(350.0f, 350.0f));
    Frame();
    input->MouseMove(Vector2(550.0f, 350.0f));
    Frame();
    input->MouseMove(Vector2(900.0f, 900.0f));
    Frame();
    EXPECT_EQ(log, "One.hover One.end Two.hover Two.end ");
}

TEST_F(TouchHubTest, InLandscapeTheRigHasWheelFocusExactlyWhileThePointerIsOffTheUI) {
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Landscape>());
    GameObject::Create("Cursor")->AddComponent<QLCursor>();
    std::string log;
    auto* b = UIArea<HoverButton>("Button", {300.0f, 300.0f, 100.0f, 100.0f});
    // The callbacks write through this pointer, so it has to be set even though this test does not
    // read the text.
    b->log = &log;
    auto* testRig = camera->GetComponent<TestRig>();
    Frame();
    input->MouseMove(Vector2(350.0f, 350.0f));
    Frame();
    EXPECT_EQ(testRig->wheelFocus, 0) << "over the UI";
    input->MouseMove(Vector2(900.0f, 900.0f));
    Frame();
    EXPECT_EQ(testRig->wheelFocus, 1) << "over the level";
}

} // namespace
