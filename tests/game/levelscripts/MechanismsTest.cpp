// The small level mechanisms, each through the component as a scene runs it.
#include <gtest/gtest.h>

#include <memory>

#include "LevelScriptFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/PlayerInput.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/levelscripts/AccordionLogic.h"
#include "game/levelscripts/FallInHole.h"
#include "game/levelscripts/FrescoLogic.h"
#include "game/levelscripts/NavCameraFollower.h"
#include "game/levelscripts/RenderEnableInDirection.h"
#include "game/levelscripts/RotatorGravityController.h"
#include "game/levelscripts/ShadowScript.h"
#include "game/levelscripts/SliderTrigger.h"
#include "game/levelscripts/SpringPuller.h"
#include "game/levelscripts/TwisterEndRoomClip.h"
#include "game/levelscripts/Zoetrope.h"
#include "game/movers/AutoMover.h"
#include "game/nav/NavBrushComponent.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/Rotatable.h"
#include "game/pieces/RotatorSnapper.h"
#include "game/puzzles/ToggleSet.h"
#include "game/totem/TotemPole.h"

using eng::GameObject;
using eng::Vector3;
using eng::Vector4;

namespace {
class MechanismsTest : public LevelScriptFixture {
protected:
    // Goes straight from 0 to 1, so the mover's progress along its path is even.
    static AnimationCurveDefinition* Curve() {
        auto* curve = At("Curve")->AddComponent<AnimationCurveDefinition>();
        curve->curve = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        return curve;
    }
    // Taken apart by position in the tests, so the order of the members matters.
    struct Spring {
        SpringPuller* puller;
        AxisDragger* slider;
        AutoMover* mover;
    };
    // A spring zone of 2 units round the origin pulling the slider's piece
    // up 5 units, with the slider's handle at `handleAt`.
    static Spring MakeSpring(Vector3 handleAt) {
        GameObject* zone = At("Zone");
        // Centred on the origin, the box reaches 1 unit each way: a handle at x 0.5 is inside, one
        // at 5 is outside.
        zone->AddComponent<eng::BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
        auto* puller = zone->AddComponent<SpringPuller>();
        auto* slider = At("Handle", handleAt)->AddComponent<AxisDragger>();
        // The piece is separate from the handle. The handle's place decides whether the spring is
        // triggered, while the mover drives the piece.
        GameObject* piece = At("Piece");
        auto* mover = piece->AddComponent<AutoMover>();
        mover->target = piece->transform();
        mover->snapAnimation = Curve();
        mover->startPoint = At("From")->transform();
        mover->endPoint = At("To", {0.0f, 5.0f, 0.0f})->transform();
        puller->dragger = slider;
        puller->mover = mover;
        return {puller, slider, mover};
    }
};
} // namespace

// Gives each set one picture, so that a picture's height tells whether its set is the one shown.
TEST_F(MechanismsTest, TheFrescoShowsTheSetOfItsTurn) {
    auto* fresco = At("Fresco")->AddComponent<Rotatable>();
    auto* toggles = At("Toggles")->AddComponent<ToggleController>();
    std::vector<GameObject*> pictures;
    for (int i = 0; i < 3; ++i) {
        GameObject* set = At("Set" + std::to_string(i));
        set->transform()->SetParent(toggles->transform(), false);
        GameObject* picture = At("Picture" + std::to_string(i));
        picture->transform()->SetParent(set->transform(), false);
        auto* toggle = set->AddComponent<ToggleSet>();
        toggle->targets = {picture->transform()};
        // An inactive picture drops to local y -100 and the active one sits at 0, which is what
        // the check reads.
        toggle->inactivePosition = {0.0f, -100.0f, 0.0f};
        toggles->toggleSets.push_back(toggle);
        pictures.push_back(picture);
    }
    auto* logic = At("FrescoLogic")->AddComponent<FrescoLogic>();
    logic->frescoRotator = fresco;
    logic->toggleController = toggles;
    // Set 1 takes over at exactly 90 and holds up to 359. A full turn shows set 2 rather than
    // starting again at set 0, so the angle is not folded back into one turn; below zero, set 0
    // stays.
    const std::pair<float, int> cases[] = {{89.0f, 0}, {90.0f, 1}, {359.0f, 1}, {360.0f, 2}, {-1.0f, 0}, {0.0f, 0}};
    for (auto [angle, shown] : cases) {
        fresco->SetCurrentAngle(angle);
        Frames();
        // Looks at all three, so a second picture left showing fails as well.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pictures[i]->transform()->localPosition().y == 0.0f, i == shown) << angle << " set " << i;
    }
}

// The direction is (0, 1, -1). For the up vector (0, 1, 0.2) the cosine is 0.8 / (1.02 * 1.414) =
// 0.55, about 56 degrees and so outside the limit; with -0.2 it is 0.83, about 34 degrees and
// inside.
TEST_F(MechanismsTest, TheGravityProviderIsActiveOnlyWithin50DegreesOfItsDirection) {
    GameObject* provider = At("Gravity");
    // The controller sits on an object of its own, so it keeps running while the provider is
    // inactive and can switch it on again, as the last case requires.
    At("Controller")->AddComponent<RotatorGravityController>()->gravityProvider = provider;
    struct Case {
        Vector3 up;
        bool active;
    };
    const Case cases[] = {
        {{0, 1, 0}, true},                 // 45 degrees
        {{0, 0, -1}, true},                // 45 degrees
        {{0, 1, -1}, true},                // along it
        {{-1, 0, 0}, false},               // 90 degrees
        {{0, 0, 1}, false},                // 135 degrees
        {{0, 1, 0.2f}, false},             // about 56 degrees
        {{0, 1, -0.2f}, true},             // about 34 degrees
    };
    for (const Case& c : cases) {
        // Turns the provider so that its own up points along the case's vector, scaled to length 1
        // first.
        provider->transform()->SetRotation(eng::math::FromToRotation({0, 1, 0}, eng::math::Normalized(c.up)));
        Frames();
        EXPECT_EQ(provider->activeSelf(), c.active) << c.up.x << " " << c.up.y << " " << c.up.z;
    }
}

TEST_F(MechanismsTest, TheSpringPullsBackOnlyAfterTheSliderRestsInsideForItsWait) {
    // Starts outside the zone, so that the move to 0.5 is a real entry.
    auto [puller, slider, mover] = MakeSpring({5.0f, 0.0f, 0.0f});
    GameObject* handle = slider->gameObject();
    Frames();

    // Released inside: the mover starts once the default two seconds have passed.
    handle->transform()->SetPosition({0.5f, 0.0f, 0.0f});
    Frames();
    // Triggered marks the start of the wait, not the pull: the mover is still idle at this point.
    EXPECT_TRUE(puller->triggered());
    Seconds(1.9f);
    EXPECT_FALSE(mover->isSnapping);
    // 1.9 + 0.2 = 2.1 seconds, just past the default wait.
    Seconds(0.2f);
    EXPECT_TRUE(mover->isSnapping);
}

// Starts with the handle already inside, so the wait begins without an entry.
TEST_F(MechanismsTest, TakingTheSliderOutRestartsTheSpringsWaitAndHoldingItStartsNone) {
    auto [puller, slider, mover] = MakeSpring({0.5f, 0.0f, 0.0f});
    puller->waitTime = 1.0f;
    Frames();
    Seconds(0.8f);
    slider->transform()->SetPosition({5.0f, 0.0f, 0.0f});  // out before the wait is over
    Frames();
    // Leaving clears the trigger at once, and the 0.8 seconds waited so far are lost.
    EXPECT_FALSE(puller->triggered());
    slider->transform()->SetPosition({0.5f, 0.0f, 0.0f});
    // In all 1.6 seconds have been spent inside, more than the wait of 1, but not in one stretch.
    // The next 0.4 bring this stretch to 1.2 and the mover starts.
    Seconds(0.8f);
    EXPECT_FALSE(mover->isSnapping);  // the wait began again
    Seconds(0.4f);
    EXPECT_TRUE(mover->isSnapping);

    // Held inside by a finger: no wait starts.
    mover->isSnapping = false;
    // Out for a frame first, so that the earlier trigger is cleared before the drag brings the
    // handle back.
    slider->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    Frames();
    slider->Dragger::StartDrag(slider->transform()->position());
    slider->transform()->SetPosition({0.5f, 0.0f, 0.0f});
    // Twice the wait, so a wait begun during the drag would have shown.
    Seconds(2.0f);
    EXPECT_FALSE(puller->triggered());
}

// The hole is given two brushes and no totem, so it has to find the totem itself. Its report is an
// error in the log, which the test counts.
TEST_F(MechanismsTest, TheHoleIsReportedOnceEachTimeTheTotemArrivesOnItsEdge) {
    auto* edge = At("Edge")->AddComponent<NavBrushComponent>();
    auto* away = At("Away", {3.0f, 0.0f, 0.0f})->AddComponent<NavBrushComponent>();
    auto* totem = At("Totem", {3.0f, 0.0f, 0.0f})->AddComponent<TotemPole>();
    auto* hole = At("Hole")->AddComponent<FallInHole>();
    hole->fromBrush = edge;
    hole->toBrush = away;
    eng::LogCapture log;
    // The totem starts on the other brush, so nothing may be reported yet.
    totem->SetLocomotionNodes(away, Vector3{0.0f, 0.0f, 1.0f});
    Frames(5);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);

    totem->SetLocomotionNodes(edge, Vector3{0.0f, 0.0f, 1.0f});
    // Thirty frames on the edge still give one report: arriving counts, standing there does not.
    Frames(30);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Not supported"));
    // Leaving the edge makes the next arrival count again.
    totem->SetLocomotionNodes(away, Vector3{0.0f, 0.0f, 1.0f});
    Frames(5);
    totem->SetLocomotionNodes(edge, Vector3{0.0f, 0.0f, 1.0f});
    Frames(5);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
}

TEST_F(MechanismsTest, TheZoetropeBlanksTheFirstFiveDegreesOfEveryEighthOfATurn) {
    // The drum turns five degrees in each physics step, so tying that step to the frame makes the
    // angle in every frame known.
    eng::Time::SetFixedDeltaTime(kFrame);  // one physics step a frame
    GameObject* drum = At("Drum");
    auto* zoetrope = drum->AddComponent<Zoetrope>();
    zoetrope->mr = drum->AddComponent<eng::MeshRenderer>();
    for (int step = 1; step <= 40; ++step) {
        Frames();
        const int angle = 5 * step;
        // Whole multiples of five are exact as floats, so plain equality holds. A wrong angle ends
        // the test, since the blank check below depends on it.
        ASSERT_EQ(zoetrope->angle, static_cast<float>(angle));
        // Both ends of the five degrees are blank: at 45 and 50 the renderer is off, at 40 and 55
        // it is on.
        const bool blank = angle % 45 == 0 || angle % 45 == 5;
        EXPECT_EQ(zoetrope->mr->enabled(), !blank) << "at " << angle;
    }
    // Forty steps of five degrees.
    EXPECT_NEAR(eng::math::Angle(drum->transform()->rotation(), eng::math::Euler(0.0f, 200.0f, 0.0f)), 0.0f, 1e-2f);
}

TEST_F(MechanismsTest, TheAccordionMovesOnlyWhileSheStandsInItsZone) {
    auto* walker = heroine->AddComponent<CharacterLocomotion>();
    GameObject* handle = At("Handle");
    // Two components on one handle: dragEnabled on the first tells whether it may be dragged, and
    // the second carries the drag itself.
    auto* piece = handle->AddComponent<Draggable>();
    auto* slider = handle->AddComponent<AxisDragger>();
    slider->dragX = true;
    slider->xMax = 3.0f;
    auto* accordion = At("Accordion")->AddComponent<AccordionLogic>();
    accordion->dragger = slider;
    Frames();
    EXPECT_FALSE(piece->dragEnabled);  // outside the zone

    accordion->EnterTriggerZone();
    Frames();
    EXPECT_TRUE(piece->dragEnabled);

    // A drag has to be running for the next step to show that it is cancelled, not just that new
    // ones are refused.
    slider->Dragger::StartDrag(handle->transform()->position());
    ASSERT_TRUE(slider->dragging());
    walker->SetLocoState(BaseLocomotion::LocomotionState::LocoWalk);
    // Called directly so that it reads the walking state just set, before the rest of a frame can
    // change it.
    accordion->LateUpdate();  // she walks: the drag is cancelled
    EXPECT_FALSE(slider->dragging());
    EXPECT_FALSE(piece->dragEnabled);

    // She has stopped walking and is still in the zone, so the handle is free again without a new
    // entry.
    Frames();
    EXPECT_TRUE(piece->dragEnabled);
    accordion->ExitTriggerZone();
    Frames();
    EXPECT_FALSE(piece->dragEnabled);
}

TEST_F(MechanismsTest, RenderersShowOnlyWhileTheObjectFacesItsDirection) {
    GameObject* statue = At("Statue");
    auto* own = statue->AddComponent<eng::MeshRenderer>();
    GameObject* child = At("Arm");
    // Parented before the script is added, so the arm belongs to the statue when its renderers are
    // looked for.
    child->transform()->SetParent(statue->transform(), false);
    auto* arm = child->AddComponent<eng::MeshRenderer>();
    statue->AddComponent<RenderEnableInDirection>();
    // Yaw 0 faces +z and 90 faces +x, both hidden; 180 faces -z and -90 faces -x, both shown; 225
    // lies between the two shown ones.
    const std::pair<float, bool> cases[] = {{0.0f, false}, {180.0f, true}, {-90.0f, true}, {90.0f, false}, {225.0f, true}};
    for (auto [yaw, shown] : cases) {
        statue->transform()->SetRotation(eng::math::Euler(0.0f, yaw, 0.0f));
        Frames();
        EXPECT_EQ(own->enabled(), shown) << yaw;
        EXPECT_EQ(arm->enabled(), shown) << yaw;
    }
}

TEST_F(MechanismsTest, TheEndRoomPlanesStandThroughTheDoorwaysSidesFacingTheCamera) {
    GameObject* room = At("Room", {10.0f, 0.0f, 0.0f});
    GameObject* door = At("Doorway");
    door->transform()->SetParent(room->transform(), false);
    // Relative to the room, so the doorway stands at world x 10 + 2 = 12, with its sides half a
    // unit away at 11.5 and 12.5.
    door->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    auto* clip = At("Clip")->AddComponent<TwisterEndRoomClip>();
    clip->doorway = door->transform();
    MaterialInstantiator* walls = Instantiated("Walls");
    clip->mats = {walls};
    Frames();
    // The camera looks along +z: up x forward is +x, through the right side at x 12.5.
    EXPECT_EQ(walls->instantiatedMaterial()->GetVector("_Plane"), Vector4(1.0f, 0.0f, 0.0f, 12.5f));
    // The fourth number is the normal times a point on the plane: -1 * 11.5 = -11.5 for the side
    // facing the other way.
    EXPECT_EQ(walls->instantiatedMaterial()->GetVector("_Plane2"), Vector4(-1.0f, 0.0f, 0.0f, -11.5f));
    // Result keeps the plane worked out last, the one written to "_Plane2".
    EXPECT_EQ(clip->result, Vector4(-1.0f, 0.0f, 0.0f, -11.5f));

    // The planes follow the camera's direction, so turning it a quarter has to turn the normals
    // even though the doorway stays put.
    eng::Camera::main()->transform()->SetRotation(eng::math::Euler(0.0f, 90.0f, 0.0f));  // now along +x
    Frames();
    const Vector4 right = walls->instantiatedMaterial()->GetVector("_Plane");
    EXPECT_NEAR(right.x, 0.0f, 1e-5f);
    EXPECT_NEAR(right.z, -1.0f, 1e-5f);
    EXPECT_NEAR(right.w, -0.5f, 1e-5f);  // through (12.5, 0, 0.5)
}

TEST_F(MechanismsTest, SmallFollowersTrackWhatTheyFollow) {
    // The shadow lies on the ground under its parent.
    GameObject* bird = At("Bird", {3.0f, 4.0f, 5.0f});
    // At its parent's place to begin with, so height 0 has to come from the script.
    GameObject* shadow = At("Shadow");
    shadow->transform()->SetParent(bird->transform(), false);
    shadow->AddComponent<ShadowScript>();

    // The second camera copies the heroine's input camera.
    auto* input = heroine->AddComponent<PlayerInput>();
    GameObject* inverted = At("Inverted", {1.0f, 2.0f, 3.0f});
    inverted->transform()->SetRotation(eng::math::Euler(0.0f, 0.0f, 180.0f));
    auto* invertedCam = inverted->AddComponent<eng::Camera>();
    invertedCam->orthographicSize = 7.5f;
    auto* navCam = At("NavCamera")->AddComponent<eng::Camera>();
    // The follower is told which camera to move but not which to copy; it takes that from the
    // heroine's input.
    At("Follower")->AddComponent<NavCameraFollower>()->navCamera = navCam;
    Frames();  // the input takes the main camera when it starts
    input->currentCamera = invertedCam;

    Frames();
    // Takes x and z from the bird and leaves out its height of 4.
    EXPECT_EQ(shadow->transform()->position(), Vector3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(navCam->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(eng::math::Angle(navCam->transform()->rotation(), inverted->transform()->rotation()), 0.0f, 1e-3f);
    EXPECT_EQ(navCam->orthographicSize, 7.5f);

    bird->transform()->SetPosition({-1.0f, 9.0f, 2.0f});
    // A second move, to show that the shadow keeps following and is not placed just once.
    Frames();
    EXPECT_EQ(shadow->transform()->position(), Vector3(-1.0f, 0.0f, 2.0f));
}

TEST_F(MechanismsTest, TheSliderTriggerLimitsItsDialWhenItFires) {
    GameObject* zone = At("Zone");
    // Centred on the origin, where the fixture has put the heroine.
    zone->AddComponent<eng::BoxCollider>()->isTrigger = true;
    auto* trigger = zone->AddComponent<SliderTrigger>();
    GameObject* dialObject = At("Dial");
    auto* dial = dialObject->AddComponent<RotatorSnapper>();
    dial->target = dialObject->AddComponent<Rotatable>();
    trigger->rotator = dial;
    // Moved out before the first frame; otherwise the trigger would have her inside from the start
    // and the unlimited state could not be checked.
    heroine->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_FALSE(dial->limitRotation);
    heroine->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_TRUE(trigger->isTriggered());
    // The limit was off while she stood outside, so it is the firing that sets it.
    EXPECT_TRUE(dial->limitRotation);
}
