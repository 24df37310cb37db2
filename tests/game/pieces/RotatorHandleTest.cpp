// The rotator handle: lever and pole grabs followed by the touch ray, the
// rubber band and the speed cap, the lock while the piece may not turn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/NavManager.h"
#include "game/pieces/HandleHint.h"
#include "game/pieces/Rotatable.h"
#include "game/pieces/RotatorHandle.h"

using eng::GameObject;
using eng::Vector3;

namespace {

// A piece at the origin turning about the world z axis, which the camera
// sees at an angle.
class RotatorHandleTest : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        pieceObject = At("Wheel", {0.0f, 0.0f, 0.0f});
        piece = pieceObject->AddComponent<Rotatable>();
        piece->axis = {0.0f, 0.0f, 1.0f};
        piece->snapAngle = 90.0f;
    }
    // The piece stands unturned at the origin, so an offset from it is also a world position. The
    // tests use this to pass the same vector to Handle and then to Screen when they grab the
    // handle.
    RotatorHandle* Handle(Vector3 offset) {
        GameObject* go = At("Handle", offset, pieceObject);
        go->AddComponent<eng::SphereCollider>()->radius = 0.3f;
        auto* handle = go->AddComponent<RotatorHandle>();
        handle->target = piece;
        // The target is set before the first frame runs, so by the time the handle is returned it
        // has been through a frame with its piece in place.
        Frames();
        return handle;
    }
    // The world point of `point` turned about the piece's axis by degrees.
    static Vector3 Turned(Vector3 point, float degrees) {
        // This holds only while the piece stays at the origin and its axis is world z, as SetUp
        // leaves it: the turn is about a line through the origin, not through the piece's own
        // position.
        return eng::math::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}) * point;
    }
    // Drags the grab point round the axis by `degrees` in `steps` frames.
    void DragAround(RotatorHandle* handle, Vector3 grab, float degrees, int steps) {
        // Step i asks for degrees * i / steps, so the last step lands on the full angle: -60 in 12
        // steps moves the finger 5 degrees a frame. The drag is left open, so the caller can still
        // look at its state or end it with Snap.
        handle->StartDrag(Screen(grab));
        for (int i = 1; i <= steps; ++i) {
            handle->Drag(Screen(Turned(grab, degrees * static_cast<float>(i) / static_cast<float>(steps))), {});
            Frames();
        }
    }

    GameObject* pieceObject = nullptr;
    Rotatable* piece = nullptr;
};

} // namespace

TEST_F(RotatorHandleTest, TheModeAndAbortRadiusComeFromTheHandleOffset) {
    // The expected radii fit a quarter of the distance from the axis, held between 0.4 and 2: 3
    // gives 0.75, 10 would give 2.5 and is cut to 2, 1 would give 0.25 and is raised to 0.4. The
    // offset of 2 along z lies on the axis, so its distance counts as 0. The first two cases place
    // the border between lever and pole between 0.3 and 0.32.
    struct Case {
        Vector3 offset;
        bool lever;
        float abortRadius;
    } cases[] = {{{0.3f, 0.0f, 0.0f}, true, 0.4f},   {{0.32f, 0.0f, 0.0f}, false, 0.4f},
                 {{0.0f, 3.0f, 0.0f}, false, 0.75f}, {{0.0f, 10.0f, 0.0f}, false, 2.0f},
                 {{0.0f, 1.0f, 0.0f}, false, 0.4f},  {{0.0f, 0.0f, 2.0f}, true, 0.4f}};
    for (const Case& c : cases) {
        RotatorHandle* handle = Handle(c.offset);
        handle->StartDrag(Screen(c.offset));
        EXPECT_EQ(handle->isOnAxis(), c.lever) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_FLOAT_EQ(handle->abortDragRadius(), c.abortRadius);
        // Ends the drag and removes the handle before the next case, so each handle is measured
        // alone on the piece.
        handle->Snap();
        eng::Destroy(handle->gameObject());
        Frames();
    }
}

TEST_F(RotatorHandleTest, APoleFollowsTheFingerRoundTheAxis) {
    Vector3 pole(0.0f, 2.0f, 0.0f);
    RotatorHandle* handle = Handle(pole);
    DragAround(handle, pole, -60.0f, 12);
    ASSERT_TRUE(handle->dragging());
    // The grab starts as though pushed by up to 5 degrees along the ray.
    EXPECT_NEAR(piece->currentAngle(), -60.0f, 5.5f);
    // The push at the grab stays in the angle for the whole drag. Once it is added, the tolerance
    // can shrink from 5.5 degrees to a hundredth.
    EXPECT_NEAR(piece->currentAngle(), -60.0f + handle->initialAngle(), 1e-2f);
    EXPECT_GT(handle->glowAmount(), 0.99f);
    // The drag is still open here, so the navigation must still be marked as being reconfigured.
    EXPECT_GE(nav->ReconfigurationCount(), 1);
}

TEST_F(RotatorHandleTest, ALeverFollowsTheFingerInTheTurningPlane) {
    // A crank on the axle: the knob sits on the axis, the finger grabs the
    // crank one unit out, in the plane of the knob that the axis crosses.
    RotatorHandle* handle = Handle({0.0f, 0.0f, -1.0f});
    // Same z as the knob, so the grab lies in the plane through the knob at right angles to the
    // axis, and the finger's turn about z is the turn wanted of the piece.
    Vector3 grab(0.0f, 1.0f, -1.0f);
    DragAround(handle, grab, 40.0f, 10);
    ASSERT_TRUE(handle->dragging());
    EXPECT_TRUE(handle->isOnAxis());
    EXPECT_NEAR(handle->initialDragPos().y, 1.0f, 1e-4f);
    EXPECT_NEAR(piece->currentAngle(), 40.0f, 5.5f);
    // Either sign is possible for the push, so its size is bounded first and its value is then
    // added to the 40 degrees the finger made.
    float pushed = handle->initialAngle();
    EXPECT_LE(std::fabs(pushed), 5.0f);
    EXPECT_NEAR(piece->currentAngle(), 40.0f + pushed, 1e-2f) << "the finger's angle plus the initial push";
}

TEST_F(RotatorHandleTest, TheRubberBandAndTheSpeedCapShapeTheWantedAngle) {
    RotatorHandle* handle = Handle({0.0f, 2.0f, 0.0f});
    piece->limitRotation = true;
    piece->minRotation = 0.0f;
    piece->maxRotation = 90.0f;
    // A speed of 0 switches the cap off, which lets one call jump from 0 to beyond 90 and leaves
    // only the limits to shape the result.
    piece->maxRotationSpeed = 0.0f;
    handle->ApplyIntendedAngle(130.0f);
    // 130 is 40 past the limit. With a band of 20 the excess shows as 20 * 40 / (40 + 20), about
    // 13.3, so the piece stands near 103.3 and can approach 110 but not reach it.
    EXPECT_NEAR(piece->currentAngle(), 90.0f + 20.0f * 40.0f / 60.0f, 1e-3f);
    handle->ApplyIntendedAngle(-20.0f);
    EXPECT_NEAR(piece->currentAngle(), -10.0f, 1e-3f) << "one band width beyond shows as half a band";
    piece->softConstraint = false;
    handle->ApplyIntendedAngle(130.0f);
    // Without the soft band the angle is cut to the limit itself, so an exact comparison holds.
    EXPECT_EQ(piece->currentAngle(), 90.0f);

    // With the limits off and the angle back at 0, the speed cap is the only thing left that can
    // hold the angle back.
    piece->limitRotation = false;
    piece->maxRotationSpeed = 1080.0f;
    piece->SetCurrentAngle(0.0f);
    Frames(); // a frame of 1/60 s: 18 degrees at most
    handle->ApplyIntendedAngle(100.0f);
    EXPECT_NEAR(piece->currentAngle(), 18.0f, 1e-3f);
    // The cap counts from the current angle: 18 less another 18 gives 0. This second call in the
    // same frame gets the full 18 degrees again.
    handle->ApplyIntendedAngle(-100.0f);
    EXPECT_NEAR(piece->currentAngle(), 0.0f, 1e-3f);
}

TEST_F(RotatorHandleTest, ALockedPieceRefusesTheGrabAndALockMidDragCancelsIt) {
    GameObject* child = At("Cap", {0.0f, 2.5f, 0.0f}, pieceObject);
    auto* clips = child->AddComponent<eng::Animation>();
    // Each clip lasts a second, far longer than the single frame between a change of state and the
    // check, so IsPlaying still finds it running.
    for (const char* name : {"Close", "Open"}) {
        auto clip = std::make_shared<eng::AnimationClip>(name);
        clip->SetLength(1.0f);
        clips->AddClip(clip);
    }
    RotatorHandle* handle = Handle({0.0f, 2.0f, 0.0f});
    // The cap joins the handle after the handle's first frame, so its clips can only be found by a
    // search made later than that.
    child->transform()->SetParent(handle->transform(), true);

    piece->DisableDrag();
    handle->StartDrag(Screen({0.0f, 2.0f, 0.0f}));
    EXPECT_FALSE(handle->dragging());
    // A refused grab must not open a reconfiguration, since no release would follow to close it.
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    // The handle takes up the lock in its frame update, so a frame has to pass before its state
    // and the clip show it.
    Frames();
    EXPECT_FALSE(handle->handlesActive());
    EXPECT_TRUE(clips->IsPlaying("Close"));
    // Three more locked frames give a sound posted every frame the chance to show up as a count
    // above one.
    Frames(3);
    int grows = 0;
    for (const auto& call : eng::AudioEvents::Recorded())
        if (call.name == "World/Movers/Global/Rotor_HandleGrow") ++grows;
    EXPECT_EQ(grows, 1) << "posted once on the change";

    piece->EnableDrag();
    Frames();
    EXPECT_TRUE(handle->handlesActive());
    EXPECT_TRUE(clips->IsPlaying("Open"));

    DragAround(handle, {0.0f, 2.0f, 0.0f}, -40.0f, 8);
    ASSERT_TRUE(handle->dragging());
    piece->DisableDrag();
    // The lock alone does not end the drag. The handle notices it in the next frame, drops the
    // drag and hands the piece over to snapping.
    Frames();
    EXPECT_FALSE(handle->dragging());
    EXPECT_TRUE(piece->snapping());
    EXPECT_EQ(piece->notchedSlider.vel, 0.0f) << "a cancelled drag settles without fling";
    // Waits for the settle but gives up after 600 frames, ten seconds of game time, so a piece
    // that never rests fails the checks below instead of hanging.
    for (int i = 0; i < 600 && piece->snapping(); ++i) Frames();
    // The notches are 90 degrees apart, so from around -40 the piece settles back to 0 rather than
    // on to -90.
    EXPECT_EQ(piece->currentAngle(), 0.0f);
    // The reconfiguration opened by the cancelled drag has to be closed again by the time the
    // piece rests.
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

TEST_F(RotatorHandleTest, AHandleWithoutAPieceTurnsNothingAndOnlyADevelopmentBuildSaysSo) {
    for (const bool development : {true, false}) {
        eng::Application::SetDevelopmentBuild(development);
        // A new capture for each pass, so the error of the development pass is not counted in the
        // release pass.
        eng::LogCapture log;
        // No parent is given, so the handle has neither a target of its own nor a piece above it
        // to fall back on.
        GameObject* go = At(development ? "LooseDev" : "LooseRelease", {0.0f, 2.0f, 0.0f});
        go->AddComponent<eng::SphereCollider>()->radius = 0.3f;
        auto* handle = go->AddComponent<RotatorHandle>();
        Frames();
        EXPECT_EQ(handle->targetObject(), nullptr);
        handle->StartDrag(Screen({0.0f, 2.0f, 0.0f}));
        Frames(2);
        EXPECT_FALSE(handle->dragging());
        EXPECT_EQ(nav->ReconfigurationCount(), 0);
        // The fixture's own piece is in the world as well and must not be picked up by the loose
        // handle.
        EXPECT_EQ(piece->currentAngle(), 0.0f);

        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u) << "the game logs only errors";
        // Only the errors are copied out, so the number, the message and the object they point to
        // can be checked without other log levels getting in the way.
        const std::vector<eng::LogEntry> errors = [&] {
            std::vector<eng::LogEntry> out;
            for (const eng::LogEntry& e : log.Entries())
                if (e.level == eng::LogLevel::Error) out.push_back(e);
            return out;
        }();
        if (development) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].message.find("has no Rotatable to turn"), std::string::npos) << errors[0].message;
            EXPECT_EQ(errors[0].context, go);
        } else {
            EXPECT_TRUE(errors.empty()) << "the check has no effect in a release build";
        }
    }
}

TEST_F(RotatorHandleTest, AHintGrowsWhileItsHandleIsHeld) {
    RotatorHandle* handle = Handle({0.0f, 2.0f, 0.0f});
    GameObject* hintObject = At("Hint", {1.0f, 0.0f, 0.0f});
    // The height of 2 is set before the hint's first frame. The hint treats it as full size and
    // scales it by its amount: 0 at rest, 2 when fully grown.
    hintObject->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
    auto* hint = hintObject->AddComponent<HandleHint>();
    hint->handle = handle;
    Frames();
    EXPECT_EQ(hintObject->transform()->localScale().y, 0.0f) << "flat before the first drag";
    handle->StartDrag(Screen({0.0f, 2.0f, 0.0f}));
    // Six frames make half the growth, so the whole takes 12 frames, 0.2 s at 60 frames a second.
    // Shrinking after the release takes as long.
    Frames(6);
    EXPECT_NEAR(hint->amount(), 0.5f, 1e-5f);
    Frames(6);
    EXPECT_FLOAT_EQ(hint->amount(), 1.0f);
    EXPECT_FLOAT_EQ(hintObject->transform()->localScale().y, 2.0f);
    handle->Snap();
    Frames(12);
    EXPECT_FLOAT_EQ(hint->amount(), 0.0f);
}

TEST(RotatorHandleMath, CircleIntersections) {
    Vector3 nearPoint, farPoint;
    eng::Ray through{{-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // The line runs through the centre of a circle of radius 2, so it crosses at x = -2 and x = 2,
    // and the near point is the one the ray meets first.
    EXPECT_EQ(RotatorHandle::GetRaySphereIntersections({}, 2.0f, through, nearPoint, farPoint), 2);
    EXPECT_NEAR(nearPoint.x, -2.0f, 1e-5f);
    EXPECT_NEAR(farPoint.x, 2.0f, 1e-5f);
    eng::Ray past{{-5.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // A miss still fills in both points. The line at y = 3 comes closest at (0, 3, 0), which is
    // drawn in to the radius, giving (0, 2, 0) twice.
    EXPECT_EQ(RotatorHandle::GetRaySphereIntersections({}, 2.0f, past, nearPoint, farPoint), 0);
    EXPECT_NEAR(nearPoint.y, 2.0f, 1e-5f) << "the circle's point nearest the line";
    EXPECT_EQ(nearPoint, farPoint);
    eng::Ray touching{{-5.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // The line touches at y = 2 exactly. These values carry no rounding, so the single contact can
    // be told apart from both a crossing and a miss.
    EXPECT_EQ(RotatorHandle::GetRaySphereIntersections({}, 2.0f, touching, nearPoint, farPoint), 1);
}
