// A rotating piece: its angle writes, the release and settle on a notch, and
// the navigation reconfiguration around the move.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/audio/MoverAudio.h"
#include "game/audio/MoverAudioPresets.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"

using eng::GameObject;

namespace {

// Pieces here are driven directly through StartDrag, SetCurrentAngle and Snap, with no handle or
// touch in between.
class RotatableTest : public PieceFixture {
protected:
    // The limits are set before the piece's first frame. By default it is unlimited and both its
    // limits are 0.
    Rotatable* Piece(bool limited = false, float lo = 0.0f, float hi = 0.0f) {
        auto* piece = At("Piece", {0.0f, 0.0f, 0.0f})->AddComponent<Rotatable>();
        piece->limitRotation = limited;
        piece->minRotation = lo;
        piece->maxRotation = hi;
        Frames();
        return piece;
    }
    // Frames until the piece rests (at most ten seconds).
    void Settle(Rotatable* piece) {
        // Gives up without a failure, so it is the caller's check of the final angle that shows a
        // piece that never came to rest.
        for (int i = 0; i < 600 && !piece->isStationary(); ++i) Frames();
    }
    // Drags from `from` to `to` over the last 0.2 s before release, at 60 frames a second.
    void Fling(Rotatable* piece, float from, float to) {
        // 13 writes with a frame after each make 12 even steps of 1/60 s, so the speed is the
        // distance over 0.2 s: from 60 to 100 is 200 degrees a second.
        piece->StartDrag();
        for (int i = 0; i <= 12; ++i) {
            piece->SetCurrentAngle(from + (to - from) * static_cast<float>(i) / 12.0f);
            Frames();
        }
        piece->Snap();
    }
    // Reads the turn back from the transform and not from currentAngle, so a test can tell whether
    // a write got there. The result lies within half a turn either way: 200 reads as -160.
    static float YAngle(const Rotatable* piece) {
        return Rotatable::GetRotationComponentForAxis(piece->transform()->localRotation(), {0.0f, 1.0f, 0.0f});
    }
};

} // namespace

TEST_F(RotatableTest, LimitsClampToTheBandWidenedBySoftness) {
    struct Case {
        bool soft;
        float asked, expected;
    } cases[] = {{true, 250.0f, 200.0f}, {true, -30.0f, -20.0f}, {true, 190.0f, 190.0f},
                 {false, 250.0f, 180.0f}, {false, -30.0f, 0.0f}};
    Rotatable* piece = Piece(true, 0.0f, 180.0f);
    // The soft band reaches 20 degrees past the limits of 0 and 180, so 250 stops at 200 and -30
    // at -20, while 190 stands. The hard band stops at the limits themselves. One piece serves all
    // the cases, so the switch has to take effect at the next write.
    for (const Case& c : cases) {
        piece->softConstraint = c.soft;
        piece->SetCurrentAngle(c.asked);
        EXPECT_EQ(piece->currentAngle(), c.expected) << c.asked << (c.soft ? " soft" : " hard");
        EXPECT_NEAR(YAngle(piece), c.expected > 180.0f ? c.expected - 360.0f : c.expected, 1e-3f);
    }
}

TEST_F(RotatableTest, AnUnlimitedPieceOutsideItsZeroLimitsRewritesItsTransform) {
    Rotatable* piece = Piece();
    piece->SetCurrentAngle(30.0f);
    // The identity, put in behind the piece's back: its own angle is still 30 while the transform
    // shows 0. Only a real write can bring 30 back.
    piece->transform()->SetLocalRotation(eng::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    piece->SetCurrentAngle(30.0f);
    EXPECT_NEAR(YAngle(piece), 30.0f, 1e-3f);

    // 5 lies inside -10 to 10, so asking for it again is skipped and the identity stays in the
    // transform.
    Rotatable* inside = Piece(false, -10.0f, 10.0f);
    inside->SetCurrentAngle(5.0f);
    inside->transform()->SetLocalRotation(eng::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    inside->SetCurrentAngle(5.0f);
    EXPECT_NEAR(YAngle(inside), 0.0f, 1e-3f) << "an unchanged angle inside the limits writes nothing";
}

TEST_F(RotatableTest, TheMoverAudioHearsChangesAndEveryWriteDuringADrag) {
    auto* table = GameObject::Create("Presets")->AddComponent<MoverAudioPresets>();
    MoverAudioPreset dragger;
    dragger.presetType = MoverAudioPresets::MoverAudioPresetType::InteractiveDragger;
    MoverAudioPreset rotator;
    rotator.presetType = MoverAudioPresets::MoverAudioPresetType::InteractiveRotator;
    rotator.motionType = MoverAudio::MotionType::RotateInteractive;
    rotator.moveEvent = "World/Movers/Rotor";
    // The rotator's preset comes second, so a piece that just took the first one would fail the
    // checks below.
    table->presets = {dragger, rotator};
    GameObject* go = At("Dial", {});
    auto* mover = go->AddComponent<MoverAudio>();
    auto* piece = go->AddComponent<Rotatable>();
    piece->limitRotation = true;
    piece->maxRotation = 180.0f;
    Frames();
    auto notified = [&](float angle) {
        // -1 marks that nothing has been heard; a notification replaces it with another time.
        mover->lastNotificationTime = -1.0f;
        piece->SetCurrentAngle(angle);
        return mover->lastNotificationTime != -1.0f;
    };
    EXPECT_TRUE(notified(40.0f));
    EXPECT_FALSE(notified(40.0f)) << "the same angle at rest is not news";
    piece->StartDrag();
    EXPECT_TRUE(notified(40.0f)) << "while dragged every write is";
    EXPECT_EQ(mover->motionType(), MoverAudio::MotionType::RotateInteractive) << "the dragged-rotator preset";
    EXPECT_EQ(mover->audioEvent, "World/Movers/Rotor");

    mover->overrideEvents = true;
    mover->audioEvent = "Own";
    // Ends the first drag so that the next StartDrag begins a new one, the moment when the preset
    // could replace the mover's own event.
    piece->Snap();
    piece->StartDrag();
    EXPECT_EQ(mover->audioEvent, "Own") << "an overriding mover keeps its events";
}

TEST_F(RotatableTest, AtTheLimitsWithinAFifthOfADegree) {
    Rotatable* piece = Piece(true, -45.0f, 90.0f);
    // 89.9 and 90.1 both count as the maximum, so the test is for distance and not for having
    // passed the limit.
    for (float off : {-0.1f, 0.1f}) {
        piece->SetCurrentAngle(90.0f + off);
        EXPECT_TRUE(piece->AtMaximum()) << off;
    }
    // The soft band lets 90.3 stand. A hard limit would pull it back to 90, and the piece would
    // then be at its maximum.
    piece->SetCurrentAngle(90.3f);
    EXPECT_FALSE(piece->AtMaximum());
    piece->SetCurrentAngle(-45.1f);
    EXPECT_TRUE(piece->AtMinimum());
}

TEST_F(RotatableTest, AReleaseAtRestSettlesOnTheNearestNotchAndOnlyThenClosesTheReconfiguration) {
    Rotatable* piece = Piece();
    piece->StartDrag();
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    piece->SetCurrentAngle(100.0f);
    Frames(20); // the finger rests longer than the window: no fling
    piece->Snap();
    EXPECT_TRUE(piece->snapping());
    int frames = 0;
    while (piece->snapping() && frames < 600) {
        Frames();
        ++frames;
        // Checked only while the piece still snaps, because the frame that ends the snap also
        // closes the reconfiguration.
        if (piece->snapping()) {
            EXPECT_EQ(nav->ReconfigurationCount(), 1) << "still open while settling";
        }
    }
    EXPECT_TRUE(piece->isStationary());
    // Compared exactly: the piece ends on the notch itself, not merely near it.
    EXPECT_EQ(piece->currentAngle(), 90.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    // About a quarter of a second from 100 to 90 under the spring.
    EXPECT_GE(frames, 10);
    // 10 to 25 frames are about 0.17 to 0.42 s.
    EXPECT_LE(frames, 25);
    EXPECT_NEAR(YAngle(piece), 90.0f, 1e-3f);
}

// Both pieces are let go at 100, so the speed alone decides between the notches at 90 and 180,
// whose midpoint is 135.
TEST_F(RotatableTest, AFlingCarriesThePieceToTheNextNotch) {
    // 60 to 100 over 0.2 s is 200 degrees a second: past 135, on to 180.
    Rotatable* fast = Piece();
    Fling(fast, 60.0f, 100.0f);
    EXPECT_NEAR(fast->notchedSlider.vel, 200.0f, 20.0f);
    Settle(fast);
    EXPECT_EQ(fast->currentAngle(), 180.0f);

    // 70 to 100 is 150 a second: back to 90.
    Rotatable* slow = Piece();
    Fling(slow, 70.0f, 100.0f);
    Settle(slow);
    EXPECT_EQ(slow->currentAngle(), 90.0f);
}

TEST_F(RotatableTest, ALimitedPieceSettlesOnNotchesCountedFromItsMinimum) {
    Rotatable* piece = Piece(true, 0.0f, 90.0f);
    piece->StartDrag();
    // Past the limit of 90 but inside the soft band, which ends at 110, so the angle is kept as
    // asked.
    piece->SetCurrentAngle(105.0f);
    Frames(20);
    piece->Snap();
    EXPECT_FALSE(piece->notchedSlider.wrapping);
    // The slider's range is the limits widened by the softness of 20. With 90 degrees between
    // notches only those at 0 and 90 lie in it, numbers 0 and 1, and it must not wrap round from
    // one end to the other.
    EXPECT_EQ(piece->notchedSlider.min, -20.0f);
    EXPECT_EQ(piece->notchedSlider.max, 110.0f);
    EXPECT_EQ(piece->notchedSlider.minNotchIdx(), 0);
    EXPECT_EQ(piece->notchedSlider.maxNotchIdx(), 1);
    Settle(piece);
    EXPECT_EQ(piece->currentAngle(), 90.0f);

    // A finer snap inside the same band reaches notches outside the limits.
    Rotatable* fine = Piece(true, 0.0f, 90.0f);
    // Set after the piece's first frame and still used, so the notches are worked out later than
    // that. From -20 to 110 in steps of 15 the outermost are number -1 at -15 and number 7 at 105.
    fine->snapAngle = 15.0f;
    fine->StartDrag();
    fine->Snap();
    EXPECT_EQ(fine->notchedSlider.minNotchIdx(), -1);
    EXPECT_EQ(fine->notchedSlider.maxNotchIdx(), 7);
}

TEST_F(RotatableTest, SnapTwiceOrCancelledDragsLoseTheirFling) {
    Rotatable* piece = Piece();
    Fling(piece, 0.0f, 40.0f);
    // Kept so that the real speed can be put back after the mark, and the piece can settle as
    // usual.
    float vel = piece->notchedSlider.vel;
    // A made-up speed as a mark: a second Snap that measured the release again would overwrite it.
    piece->notchedSlider.vel = 12345.0f;
    piece->Snap();
    EXPECT_EQ(piece->notchedSlider.vel, 12345.0f) << "a second snap does nothing";
    piece->notchedSlider.vel = vel;
    Settle(piece);

    Rotatable* cancelled = Piece();
    cancelled->StartDrag();
    // 80 to 140 in 0.2 s is 300 degrees a second, so the speed of 0 at the release below comes
    // from the cancel and not from a slow finger.
    for (int i = 0; i <= 12; ++i) {
        cancelled->SetCurrentAngle(80.0f + 5.0f * static_cast<float>(i));
        Frames();
    }
    // Cancelling forgets the recorded motion but keeps the angle and the drag state. The Snap that
    // follows is still needed to bring the piece to a notch and end the drag.
    cancelled->CancelDrag();
    EXPECT_TRUE(cancelled->dragging()) << "the drag state stays for the handle to snap";
    cancelled->Snap();
    EXPECT_EQ(cancelled->notchedSlider.vel, 0.0f);
    Settle(cancelled);
    EXPECT_EQ(cancelled->currentAngle(), 180.0f) << "settles where it was let go: 140 rounds to notch 2";
}

TEST(RotatableMath, AnglesAboutAnAxisAndTheShortWayRound) {
    eng::Vector3 up(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(Rotatable::GetRotationComponentForAxis(eng::math::AngleAxis(30.0f, up), up), 30.0f, 1e-3f);
    EXPECT_NEAR(Rotatable::GetRotationComponentForAxis(eng::math::AngleAxis(-45.0f, up), up), -45.0f, 1e-3f);
    // A turn about another axis has no component about this one.
    EXPECT_NEAR(Rotatable::GetRotationComponentForAxis(eng::math::AngleAxis(30.0f, {0.0f, 0.0f, 1.0f}), up), 0.0f, 1e-3f);

    // From 350 to 10 the short way is +20, so halfway is 360, and from 10 to 350 it is -20, which
    // gives 0. The result is not brought back into 0 to 360. A fraction over 1 runs past the end:
    // 1.5 times 90 is 135.
    EXPECT_FLOAT_EQ(Rotatable::LerpAngleNoClamp(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Rotatable::LerpAngleNoClamp(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Rotatable::LerpAngleNoClamp(0.0f, 90.0f, 1.5f), 135.0f);
}

namespace {

// One object of the scene to load. The label is only the test's key for it, needed because several
// objects share the searched name.
struct CurveObject {
    std::string label;
    std::string name = "RotateSnapCurve";
    bool active = true;
    bool underGroup = false; // under a root object "Group"
    bool withCurve = true;
};

// Replaces the loaded scene with these objects, as a scene load does; gives
// their curves by label.
std::map<std::string, AnimationCurveDefinition*> LoadCurves(const std::vector<CurveObject>& objects) {
    // Plain pointers into the scene being made. The next load replaces that scene, so the entries
    // must not be used after it.
    std::map<std::string, AnimationCurveDefinition*> curves;
    const bool loaded = eng::World::Get().ChangeSceneNow("Curves", [&](eng::Scene& s) {
        // Made in every scene, even when no object asks to go under it.
        GameObject* group = eng::World::Get().CreateObject("Group", &s);
        for (const CurveObject& o : objects) {
            GameObject* go = eng::World::Get().CreateObject(o.name, &s);
            if (o.underGroup) go->transform()->SetParent(group->transform(), false);
            curves[o.label] = o.withCurve ? go->AddComponent<AnimationCurveDefinition>() : nullptr;
            // Switched off last, once the object has its parent and its curve.
            go->SetActive(o.active);
        }
        return true;
    });
    EXPECT_TRUE(loaded);
    return curves;
}

// The curve a piece started now takes.
AnimationCurveDefinition* DefaultCurve() {
    // Left without a curve of its own, so its first frame looks up the default. The piece stays in
    // the scene afterwards; its name is not the one searched for, so it does not disturb later
    // calls.
    auto* piece = GameObject::Create("Piece")->AddComponent<Rotatable>();
    eng::World::Get().RunFrame(1.0f / 60.0f);
    // Whatever way the piece finds its curve, it must agree with a plain search by name made at
    // the same moment.
    GameObject* byName = GameObject::Find("RotateSnapCurve");
    EXPECT_EQ(piece->snapAnimation.get(), byName ? byName->GetComponent<AnimationCurveDefinition>() : nullptr)
        << "the answer of a search by name";
    return piece->snapAnimation.get();
}

} // namespace

TEST(RotatableSnapCurve, TheDefaultIsTheFirstLiveActiveObjectOfItsNameAcrossReloads) {
    // The order of the list is the file order that decides. The sleeping object stands first but
    // is passed over, and so is the one of another name, while a child of a group counts like a
    // root object.
    auto curves = LoadCurves({{.label = "asleep", .active = false},
                              {.label = "first", .underGroup = true},
                              {.label = "other", .name = "EaseInOutCurve"},
                              {.label = "second"}});
    EXPECT_EQ(DefaultCurve(), curves["first"]);
    // Destroying the group takes its child "first" along with it.
    eng::World::Get().DestroyImmediate(GameObject::Find("Group"));
    EXPECT_EQ(DefaultCurve(), curves["second"]) << "a destroyed one is not taken";
    GameObject* asleep = curves["asleep"]->gameObject();
    // Reached through the map's pointer, as it has been inactive until now. It stands before
    // "second" in the scene, so waking it changes the answer.
    asleep->SetActive(true);
    EXPECT_EQ(DefaultCurve(), curves["asleep"]) << "one woken later takes its place in file order";
    asleep->SetName("Renamed");
    EXPECT_EQ(DefaultCurve(), curves["second"]) << "nor is one that no longer has the name";

    // A piece that names its own curve keeps it.
    auto* own = GameObject::Create("Own")->AddComponent<AnimationCurveDefinition>();
    auto* piece = GameObject::Create("Piece")->AddComponent<Rotatable>();
    // Set before the first frame, when an empty field would be filled with the default.
    piece->snapAnimation = own;
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(piece->snapAnimation.get(), own);

    curves = LoadCurves({{.label = "next"}});
    EXPECT_EQ(DefaultCurve(), curves["next"]) << "the curve of the scene loaded next";
    // The first object of the name decides, even without a curve of its own.
    LoadCurves({{.label = "bare", .withCurve = false}, {.label = "later"}});
    EXPECT_EQ(DefaultCurve(), nullptr);
    // An empty list leaves no object of the name, so the answer must be null and not a curve
    // remembered from an earlier scene.
    LoadCurves({});
    EXPECT_EQ(DefaultCurve(), nullptr);
}
