/*
 * Drives movers through rotation, slide, drag and stop notifications and checks which sounds,
 * parameters and error messages come out. SetUp loads a scene with chords, presets, an instrument
 * and a rotating piece; NewMover adds further movers, already started and with an emptied record.
 * A test then notifies a mover directly, or lets a FrameDriver do so inside world frames, and
 * reads the calls back from the audio record. A note's name ends in semitones picked from a chord,
 * so an expected note follows from a notch number and the Minor7 list 0, 3, 7, 10, 12, 15, 19.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEventList.h"
#include "engine/audio/AudioEventListener.h"
#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/ChordDefinitions.h"
#include "game/audio/InstrumentChanger.h"
#include "game/audio/MoverAudio.h"
#include "game/audio/MoverAudioPresets.h"
#include "game/audio/StaggeredMoverCustomAudio.h"

using eng::AudioAction;
using eng::AudioCall;
using eng::AudioEvents;
using eng::GameObject;
using eng::Vector3;
using Motion = MoverAudio::MotionType;
using Preset = MoverAudioPresets::MoverAudioPresetType;

namespace {

// The scene's audio object: two chords, a preset table and one instrument of two notes.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Audio", "components": [
     {"type": "ChordDefinitions", "instrumentsGroup": {"ref": 2},
      "chords": [{"name": "Minor7", "semitones": [0, 3, 7, 10, 12, 15, 19]},
                 {"name": "Major", "semitones": [0, 4, 7, 12, 16, 19, 24]}]},
     {"type": "MoverAudioPresets", "presets": [
        {"presetType": "PhysicalDragger", "motionType": "Translate", "moveEvent": "World/Movers/Slide",
         "stopEvent": "World/Movers/Slide/Stop"},
        {"presetType": "InteractiveRotator", "motionType": "RotateInteractive", "moveEvent": "World/Instruments/Harp",
         "secondaryMoveEvent": "World/Instruments/Bass", "chord": "Major", "secondaryChord": "Minor7"}]}],
   "children": [{"id": 2, "name": "Instruments", "children": [
     {"id": 3, "name": "Harp", "children": [
        {"id": 4, "name": "0", "components": [{"type": "AudioEventListener"}]},
        {"id": 5, "name": "1", "components": [{"type": "AudioEventListener"}]}]}]}]},
  {"id": 10, "name": "Piece", "components": [
     {"type": "MoverAudio", "audioEvent": "Harp", "_motionType": "RotateInteractive"}]}
]})";

// Calls a function in each frame's update (or late update), the way a moving piece notifies.
class FrameDriver : public eng::Behaviour {
public:
    // An empty function is skipped, so assigning nullptr ends a mover's notifications while the
    // driver itself stays in place.
    std::function<void()> step;
    std::function<void()> lateStep;
    void Update() override {
        if (step) step();
    }
    void LateUpdate() override {
        if (lateStep) lateStep();
    }
};

std::vector<std::string> Posts(AudioAction action = AudioAction::Play) {
    std::vector<std::string> out;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::Post && c.action == action) out.push_back(c.name);
    return out;
}

std::vector<AudioCall> PostCalls(const std::string& name, AudioAction action) {
    std::vector<AudioCall> out;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::Post && c.action == action && c.name == name) out.push_back(c);
    return out;
}

// The record names a parameter by event and parameter together, so values set for another event
// are left out. The values keep the order in which they were set.
std::vector<float> ParameterValues(const std::string& event, const std::string& parameter) {
    const std::string name = eng::EventParameterName(event, parameter);
    std::vector<float> out;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::SetParameter && c.name == name) out.push_back(c.value);
    return out;
}

int ErrorsContaining(const eng::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& m : log.Messages(eng::LogLevel::Error)) n += m.find(text) != std::string::npos;
    return n;
}

using Strings = std::vector<std::string>;

class MoverAudioTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Load(kScene)); }

    // Changes the whole scene, so pointers into the previous one have to be fetched again. piece
    // is looked up on each load and is null when loading fails or the new scene has no object
    // called "Piece", as in the scenes further down that hold just the audio object.
    static bool Load(const char* text) {
        eng::Json file = eng::Json::parse(text);
        const bool loaded = eng::World::Get().ChangeSceneNow(
            "MoverAudioScene", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "MoverAudioScene"); });
        GameObject* go = loaded ? GameObject::Find("Piece") : nullptr;
        piece = go ? go->GetComponent<MoverAudio>() : nullptr;
        return loaded;
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
    }

    // A started mover of the kind on a new object.
    static MoverAudio* NewMover(Motion kind, const std::string& event, Vector3 position = {}) {
        GameObject* go = GameObject::Create("Mover");
        go->transform()->SetPosition(position);
        auto* mover = go->AddComponent<MoverAudio>();
        mover->SetMotionType(kind);
        mover->audioEvent = event;
        // This frame starts the mover, so kind and event are set before it. Clearing the record
        // afterwards removes whatever the frame posted, from this mover or from others in the
        // scene.
        Frames();
        AudioEvents::ClearRecord();
        return mover;
    }

    static inline MoverAudio* piece = nullptr;
};

// ---- notes of rotating pieces ----

TEST_F(MoverAudioTest, ARotatingPiecePlaysAtEachNotchItCrossesAndRearmsOnceItLeavesTheNotch) {
    Frames();
    struct Step {
        float angle;
        bool snapping;
        Strings notes;
    };
    // Minor7 by default: notch 1 is 3 semitones, notch 2 is 7, notch 3 is 10, notch 0 is 0.
    const std::vector<Step> steps = {
        {10, false, {}},          // a new mover cools down from notch 0
        {20, false, {}},          // 20 degrees away: armed
        {80, false, {}},          // nearing 90 without crossing
        {95, false, {"Harp/3"}},  // crossed 90
        {100, false, {}},         // cooling
        {104, false, {}},         // still within 15 degrees of 90
        {106, false, {}},         // re-armed
        {80, false, {"Harp/3"}},  // crossed 90 backwards
        {88, true, {}},           // within 2 degrees of 90 while snapping: still cooling
        {87.5f, true, {}},        // 2.5 away while snapping: re-armed
        {90, true, {"Harp/3"}},   // reaching the notch counts
        {150, false, {}},         // re-arms
        {181, false, {"Harp/7"}}, // crossed 180
        {200, false, {}},
        {275, false, {"Harp/10"}},
        {300, false, {}},
        {361, false, {"Harp/0"}}, // crossed 360, notch 0
    };
    // The rows are one continuous motion, and each builds on the state left by the row before.
    // Without the row at 106, which re-arms the piece, turning back to 80 would be silent.
    // Clearing the record leaves just the notes of the current row.
    for (const Step& s : steps) {
        AudioEvents::ClearRecord();
        piece->NotifyRotation(s.angle, 90.0f, s.snapping);
        EXPECT_EQ(Posts(), s.notes) << "at " << s.angle;
    }
}

TEST_F(MoverAudioTest, ABeginningDragPlaysTheNearestNotchAtOnce) {
    Frames();
    struct Case {
        float angle, snap;
        int root;
        std::string note;
    };
    // The angle is wrapped into one turn, divided by the snap angle and rounded, with halves going
    // to the even notch. The root counts twice: with root 1 at 90 degrees, notch 1 plus root 1
    // picks tone 2, which is 7 semitones, and adding the root again gives 8.
    const std::vector<Case> cases = {
        {359, 90, 0, "Harp/0"},   // notch 4 is notch 0
        {135, 90, 0, "Harp/7"},   // 1.5 rounds to 2
        {45, 90, 0, "Harp/0"},    // 0.5 rounds to 0
        {-90, 90, 0, "Harp/10"},  // 270
        {725, 90, 0, "Harp/0"},   // 5 degrees
        {30, 30, 0, "Harp/3"},
        {90, 90, 1, "Harp/8"},    // root 1: 1 + tone 2 (7)
        {0, 90, 2, "Harp/9"},     // root 2: 2 + tone 2 (7)
    };
    // The cooldown left by one case still holds when the next begins, yet the note plays:
    // beginning a drag ignores a running cooldown and leaves the piece in a new one.
    for (const Case& c : cases) {
        piece->root = c.root;
        AudioEvents::ClearRecord();
        piece->NotifyBeginRotation(c.angle, c.snap);
        EXPECT_EQ(Posts(), Strings{c.note}) << c.angle << " by " << c.snap << " from root " << c.root;
        EXPECT_TRUE(piece->cooldown());
        EXPECT_EQ(piece->snapAngle, c.snap);
    }
}

TEST_F(MoverAudioTest, RotationNotificationsCapTheSnapAngleAndStampTheTime) {
    Frames(3);
    piece->NotifyRotation(10.0f, 120.0f, false);
    EXPECT_EQ(piece->snapAngle, 90.0f);
    EXPECT_EQ(piece->lastNotificationTime, eng::Time::time());
    // The beginning of a drag stores the snap angle as given, while the ongoing notification above
    // limited the same 120 to 90.
    piece->NotifyBeginRotation(10.0f, 120.0f);
    EXPECT_EQ(piece->snapAngle, 120.0f);
}

TEST_F(MoverAudioTest, TheSecondaryEventPlaysTheSecondaryChordOrElseTheSameNote) {
    Frames();
    piece->secondaryEvent = "Bass";
    piece->NotifyBeginRotation(90.0f, 90.0f);
    EXPECT_EQ(Posts(), (Strings{"Harp/3", "Bass/3"}));

    AudioEvents::ClearRecord();
    // Notch 1 is 3 semitones in Minor7 but 4 in Major. Without a secondary chord, as above, the
    // secondary event took over the primary's number.
    piece->secondaryChord = "Major";
    piece->NotifyBeginRotation(90.0f, 90.0f);
    EXPECT_EQ(Posts(), (Strings{"Harp/3", "Bass/4"}));
}

TEST_F(MoverAudioTest, AtonalNotesCarryNoNumber) {
    Frames();
    piece->atonal = true;
    piece->secondaryEvent = "Bass";
    piece->NotifyBeginRotation(180.0f, 90.0f);
    EXPECT_EQ(Posts(), (Strings{"Harp", "Bass"}));

    MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
    slider->atonal = true;
    // The final true plays a note at once, even though a new slider is still cooling down on its
    // starting notch.
    slider->NotifyMoveInteractive(0.5f, 1, 4, true);
    EXPECT_EQ(Posts(), Strings{"Slide"});
}

TEST_F(MoverAudioTest, ASnapAngleOfZeroPlaysNothingAndIsReportedOnce) {
    Frames();
    eng::LogCapture log;
    piece->NotifyBeginRotation(45.0f, 0.0f);
    piece->NotifyBeginRotation(50.0f, 0.0f);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(ErrorsContaining(log, "snap angle"), 1);
    // The earlier failure does not lock the piece: 50 / 90 is about 0.56, which rounds to notch 1
    // and so to 3 semitones.
    piece->NotifyBeginRotation(50.0f, 90.0f);
    EXPECT_EQ(Posts(), Strings{"Harp/3"});
}

// ---- notes of sliders ----

TEST_F(MoverAudioTest, ANewSliderStaysSilentUntilItLeavesItsStartingNotch) {
    MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
    eng::Transform* t = slider->transform();
    struct Step {
        float x;
        Strings notes;
    };
    // 4 notches at magnitude 0.5: note index 2, 7 semitones.
    const std::vector<Step> steps = {
        {0.0f, {}},         // resting on its start notch, cooling
        {0.1f, {}},
        {0.2f, {}},         // more than 0.15 away: armed
        {0.9f, {}},         // nearing notch 1 from below
        {1.1f, {"Slide/7"}},  // crossed it
        {1.12f, {}},        // cooling
        {1.4f, {}},         // armed again
        {2.0f, {"Slide/7"}},  // resting exactly on notch 2 plays
        {2.0f, {}},
    };
    // No frame runs inside this loop, so the notes come from the notifications themselves. The
    // position decides when a note plays and the magnitude decides which one, hence the same
    // "Slide/7" at notch 1 and at notch 2.
    for (const Step& s : steps) {
        AudioEvents::ClearRecord();
        t->SetLocalPosition({s.x, 0.0f, 0.0f});
        slider->NotifyMoveInteractive(0.5f, 1, 4, false);
        EXPECT_EQ(Posts(), s.notes) << "at " << s.x;
    }
    EXPECT_EQ(slider->lastDragNotch(), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(slider->direction(), 1);
    EXPECT_EQ(slider->notches(), 4);
}

TEST_F(MoverAudioTest, SliderNotesRoundTheNotchPositionHalvesToEven) {
    MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
    struct Case {
        int notches;
        float magnitude;
        std::string note;
    };
    // Magnitude times notches, rounded, is the index into Minor7. An index past the chord's end
    // wraps: 8 modulo 7 is 1, which is 3 semitones. A rotating piece whose root carries it past
    // the end reports an error instead, as the test of chord mistakes shows.
    const std::vector<Case> cases = {
        {5, 0.5f, "Slide/7"},    // 2.5 gives index 2
        {7, 0.5f, "Slide/12"},   // 3.5 gives index 4
        {1, 0.5f, "Slide/0"},    // 0.5 gives index 0
        {15, 0.5f, "Slide/3"},   // 7.5 gives 8, the 7-tone chord wraps to index 1
        {4, 1.0f, "Slide/12"},
    };
    for (const Case& c : cases) {
        AudioEvents::ClearRecord();
        slider->NotifyMoveInteractive(c.magnitude, 1, c.notches, true);
        EXPECT_EQ(Posts(), Strings{c.note}) << c.notches << " x " << c.magnitude;
    }
}

TEST_F(MoverAudioTest, ASliderMovedWithoutNotificationsStillPlaysItsNotchesInTheFramesPass) {
    MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
    slider->NotifyMoveInteractive(0.5f, 1, 4, true); // the drag's first note
    auto* driver = slider->gameObject()->AddComponent<FrameDriver>();
    float x = 0.0f;
    // Moves the slider without telling it. Twelve steps of 0.1 reach 1.2, past the notch at 1, and
    // the note follows from the magnitude and notch count of the last notification: 0.5 times 4 is
    // index 2, 7 semitones. x is captured by reference, so these frames have to run while it is in
    // scope.
    driver->step = [&] { slider->transform()->SetLocalPosition({x += 0.1f, 0.0f, 0.0f}); };
    AudioEvents::ClearRecord();
    Frames(12);
    EXPECT_EQ(Posts(), Strings{"Slide/7"}); // notch 1 crossed
}

// ---- continuous sounds ----

TEST_F(MoverAudioTest, AMoverThatIsNoLongerNotifiedStopsItsLoopsInTheSameFrame) {
    MoverAudio* mover = NewMover(Motion::Translate, "World/Movers/Slide/Normal");
    mover->secondaryEvent = "World/Movers/Rumble";
    auto* driver = mover->gameObject()->AddComponent<FrameDriver>();
    int moves = 5;
    driver->step = [&] {
        if (moves-- <= 0) return;
        mover->transform()->SetPosition(mover->transform()->position() + Vector3(0.1f, 0.0f, 0.0f));
        mover->NotifyMove();
    };
    // The number of the next frame to run. The driver notifies in that frame and the four after it
    // and then does nothing, so the stop is due five frames later without an explicit call to end
    // the movement.
    const int first = eng::Time::frameCount() + 1;
    Frames(8);
    auto played = PostCalls("World/Movers/Slide/Normal", AudioAction::Play);
    auto stopped = PostCalls("World/Movers/Slide/Normal", AudioAction::Stop);
    ASSERT_EQ(played.size(), 1u);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(played[0].frame, first);
    EXPECT_EQ(stopped[0].frame, first + 5); // the first frame without a notification
    EXPECT_EQ(PostCalls("World/Movers/Rumble", AudioAction::Play).size(), 1u);
    EXPECT_EQ(PostCalls("World/Movers/Rumble", AudioAction::Stop).size(), 1u);
    EXPECT_EQ(ParameterValues("World/Movers/Slide/Normal", "dragSpeed").size(), 5u);
    EXPECT_EQ(ParameterValues("World/Movers/Rumble", "dragSpeed").size(), 5u);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_NEAR(mover->currentValue(), 0.5f, 1e-5f);
}

TEST_F(MoverAudioTest, APieceNotifyingFromItsLateUpdateKeepsItsLoopGoing) {
    // The mover's own pass comes after every late update, whatever their order.
    MoverAudio* mover = NewMover(Motion::Translate, "Move");
    auto* driver = GameObject::Create("Dragger")->AddComponent<FrameDriver>();
    // If the mover looked for notifications before this late update, it would find none for the
    // current frame and stop the loop, and the notification would then start it anew, giving more
    // than one play.
    driver->lateStep = [mover] {
        mover->transform()->SetPosition(mover->transform()->position() + Vector3(0.1f, 0.0f, 0.0f));
        mover->NotifyMove();
    };
    Frames(5);
    EXPECT_EQ(PostCalls("Move", AudioAction::Play).size(), 1u);
    EXPECT_TRUE(PostCalls("Move", AudioAction::Stop).empty());
    EXPECT_TRUE(mover->isMoving());
}

TEST_F(MoverAudioTest, DragSpeedFollowsTheSmoothedSpeedUpToTheCapOfTheKind) {
    // One unit a frame is 60 units a second, far above the cap of 19.8.
    struct Case {
        Motion kind;
        bool reachesCapOnSecondFrame;
    };
    // Both kinds end at the same cap and differ in how soon they get there: Totem is at 19.8 with
    // its second value, while Translate is still climbing through its smoothing.
    for (Case c : {Case{Motion::Translate, false}, Case{Motion::Totem, true}}) {
        MoverAudio* mover = NewMover(c.kind, "Move");
        auto* driver = mover->gameObject()->AddComponent<FrameDriver>();
        driver->step = [mover] {
            mover->transform()->SetPosition(mover->transform()->position() + Vector3(1.0f, 0.0f, 0.0f));
            mover->NotifyMove();
        };
        Frames(30);
        const std::vector<float> speeds = ParameterValues("Move", "dragSpeed");
        ASSERT_EQ(speeds.size(), 30u);
        EXPECT_EQ(speeds[0], 0.0f); // the starting frame counts as no speed
        if (c.reachesCapOnSecondFrame) EXPECT_FLOAT_EQ(speeds[1], 19.8f);
        else EXPECT_LT(speeds[1], 19.8f);
        for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_GE(speeds[i], speeds[i - 1]) << i;
        EXPECT_FLOAT_EQ(speeds.back(), 19.8f);
        // Both movers use the event name "Move", so the first has to fall silent before the second
        // is measured. Without notifications the next frame stops it, and the record is then
        // emptied.
        driver->step = nullptr;
        Frames();
        AudioEvents::ClearRecord();
    }
}

TEST_F(MoverAudioTest, ARotatingLoopSetsItsAngleWrappedAndItsSpeedUpToTheTargetLimit) {
    MoverAudio* mover = NewMover(Motion::Rotate, "Turn");
    auto* driver = mover->gameObject()->AddComponent<FrameDriver>();
    float angle = 340.0f;
    // The notified angles are 355, 370 and 385, which are reported as 355, 10 and 25. Forty frames
    // also give the smoothed speed time to settle at its target.
    driver->step = [&] { mover->NotifyRotation(angle += 15.0f, 90.0f, false); }; // 900 degrees a second
    Frames(40);
    const std::vector<float> angles = ParameterValues("Turn", "angle");
    ASSERT_GE(angles.size(), 3u);
    EXPECT_FLOAT_EQ(angles[0], 355.0f);
    EXPECT_FLOAT_EQ(angles[1], 10.0f);
    EXPECT_FLOAT_EQ(angles[2], 25.0f);
    // The smoother's target is limited to 360 before the 712.8 cap could apply.
    EXPECT_NEAR(ParameterValues("Turn", "dragSpeed").back(), 360.0f, 1e-3f);
}

TEST_F(MoverAudioTest, APausedFrameGivesNoSpeedAndLeavesTheSmootherSound) {
    MoverAudio* mover = NewMover(Motion::Translate, "Move");
    auto* driver = mover->gameObject()->AddComponent<FrameDriver>();
    driver->step = [mover] { mover->NotifyMove(); }; // notified, standing still
    Frames(2);
    // With a time scale of zero no time passes between frames, and a speed taken as distance over
    // time would be 0 / 0. Such a value could also linger in the smoother, so the frames after the
    // pause are part of the check.
    eng::Time::SetTimeScale(0.0f);
    Frames(2);
    eng::Time::SetTimeScale(1.0f);
    Frames(2);
    for (float v : ParameterValues("Move", "dragSpeed")) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(mover->smoothedVelocity().smoothedValue()));
}

TEST_F(MoverAudioTest, MutingStopsARunningLoopAndSilencesTheMover) {
    MoverAudio* mover = NewMover(Motion::Translate, "Move");
    auto* driver = mover->gameObject()->AddComponent<FrameDriver>();
    driver->step = [mover] {
        mover->transform()->SetPosition(mover->transform()->position() + Vector3(0.1f, 0.0f, 0.0f));
        mover->NotifyMove();
    };
    Frames(3);
    const eng::TargetInfo* mute = eng::TypeRegistry::Of<MoverAudio>()->FindTarget("MuteAudio");
    ASSERT_NE(mute, nullptr);
    // No frame runs between this call and the check for the stop, so muting itself has to end the
    // loop.
    mute->invoke(mover);
    EXPECT_TRUE(mover->mute);
    EXPECT_EQ(PostCalls("Move", AudioAction::Stop).size(), 1u);
    AudioEvents::ClearRecord();
    Frames(3);
    EXPECT_TRUE(AudioEvents::Recorded().empty());

    // The capital M belongs to this type's target; AnimationAudioEventController registers its own
    // as "UnmuteAudio". The loop comes back with the driver's next notification.
    eng::TypeRegistry::Of<MoverAudio>()->FindTarget("UnMuteAudio")->invoke(mover);
    Frames();
    EXPECT_EQ(PostCalls("Move", AudioAction::Play).size(), 1u);
}

TEST_F(MoverAudioTest, NothingSoundsWhileDisabledInactiveOrFastForwarding) {
    Frames();
    piece->SetEnabled(false);
    piece->NotifyBeginRotation(90.0f, 90.0f);
    // Enabled again before the object is deactivated, so that each condition has to silence the
    // piece by itself.
    piece->SetEnabled(true);
    piece->gameObject()->SetActive(false);
    piece->NotifyBeginRotation(90.0f, 90.0f);
    piece->gameObject()->SetActive(true);
    {
        TriggerAction::FastForwardScope fastForward;
        piece->NotifyBeginRotation(90.0f, 90.0f);
        piece->PlayStopSound(1.0f, 0.0f);
    }
    EXPECT_TRUE(AudioEvents::Recorded().empty());
    piece->NotifyBeginRotation(90.0f, 90.0f);
    EXPECT_EQ(Posts(), Strings{"Harp/3"});
}

TEST_F(MoverAudioTest, WithoutAnAudioManagerNothingIsPostedButTheMoverStillRuns) {
    // Movement is tracked whether or not anything can be posted: a notification sets the mover
    // moving, and a frame without one brings it to rest.
    AudioEvents::SetAudioManagerPresent(false);
    MoverAudio* mover = NewMover(Motion::Translate, "Move");
    mover->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    mover->NotifyMove();
    EXPECT_TRUE(mover->isMoving());
    Frames();
    EXPECT_FALSE(mover->isMoving());
    piece->NotifyBeginRotation(90.0f, 90.0f);
    EXPECT_TRUE(AudioEvents::Recorded().empty());
}

TEST_F(MoverAudioTest, ASmoothSliderPlaysOnceFollowsItsMagnitudeAndStopsOnlyWhenSettled) {
    MoverAudio* slider = NewMover(Motion::TranslateInteractiveSmooth, "Glide");
    // The first notification starts the sound and later ones just set the magnitude, also when the
    // direction changes. Unlike a Translate mover, this kind sounds on through frames without
    // notifications and ends with NotifyStopMoveInteractive. It picks no notes, so a notch count
    // of 0 will do.
    slider->NotifyMoveInteractive(0.2f, 1, 0, false);
    slider->NotifyMoveInteractive(0.4f, 1, 0, false);
    Frames(3); // no notifications: the sound goes on
    slider->NotifyMoveInteractive(0.3f, -1, 0, false);
    EXPECT_EQ(Posts(), Strings{"Glide"});
    EXPECT_EQ(ParameterValues("Glide", "magnitude"), (std::vector<float>{0.2f, 0.4f, 0.3f}));
    EXPECT_TRUE(Posts(AudioAction::Stop).empty());
    slider->NotifyStopMoveInteractive();
    EXPECT_EQ(Posts(AudioAction::Stop), Strings{"Glide"});
    EXPECT_FALSE(slider->isMoving());
    slider->NotifyMoveInteractive(0.5f, 1, 0, false);
    EXPECT_EQ(Posts(), (Strings{"Glide", "Glide"}));
}

TEST_F(MoverAudioTest, OtherKindsIgnoreTheSettleOfASlider) {
    MoverAudio* mover = NewMover(Motion::Translate, "Move");
    mover->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    mover->NotifyMove();
    mover->NotifyStopMoveInteractive();
    EXPECT_TRUE(mover->isMoving());
    EXPECT_TRUE(Posts(AudioAction::Stop).empty());
}

// ---- stop sounds ----

TEST_F(MoverAudioTest, StopSoundsKeepTheirCooldown) {
    for (bool onlyOne : {false, true}) {
        MoverAudio* mover = NewMover(Motion::Translate, "Move");
        mover->stopEvent = "Clunk";
        mover->forceOnlyOneStopSound = onlyOne;
        // Half a second clears the cooldown that a newly started mover holds, which would
        // otherwise swallow the first stop sound.
        Frames(30);
        mover->PlayStopSound(0.9f, 0.5f);
        EXPECT_EQ(ParameterValues("Clunk", "timeParam"), std::vector<float>{0.9f});
        Frames(6); // 0.1 s
        // By default a gap of 0.2 s is enough, so the mover may sound again at 0.25 s. With
        // forceOnlyOneStopSound the remaining time given with the first sound counts too: 0.5 +
        // 0.2 is 0.7 s, so 0.25 s is too soon, while 45 frames, 0.75 s, are enough.
        mover->PlayStopSound(0.95f, 0.4f);
        EXPECT_EQ(Posts().size(), 1u) << onlyOne;
        Frames(9); // 0.25 s after the first
        mover->PlayStopSound(0.99f, 0.1f);
        EXPECT_EQ(Posts().size(), onlyOne ? 1u : 2u) << onlyOne;
        Frames(30); // 0.75 s: past the 0.5 s remaining and the 0.2 s gap
        mover->PlayStopSound(0.99f, 0.1f);
        EXPECT_EQ(Posts().size(), onlyOne ? 2u : 3u) << onlyOne;
        AudioEvents::ClearRecord();
    }
}

TEST_F(MoverAudioTest, StopSoundsWaitForTheFirstCooldownOfTheRun) {
    MoverAudio* mover = NewMover(Motion::Translate, "Move");
    mover->stopEvent = "Clunk";
    mover->PlayStopSound(1.0f, 0.0f);
    EXPECT_TRUE(Posts().empty());
}

// ---- presets ----

TEST_F(MoverAudioTest, PresetsCopyTheMatchingEntryOrTheFirst) {
    struct Case {
        Preset type;
        bool large;
        Motion motion;
        std::string event, secondary, chord, secondaryChord, stop;
    };
    // The table lists "World/Movers/Slide" without a size. The PhysicalDragger entry gets
    // "/Normal" or "/Large" added according to isLarge, while the rotator's instrument names and
    // the stop event are copied as written.
    const std::vector<Case> cases = {
        {Preset::InteractiveRotator, false, Motion::RotateInteractive, "World/Instruments/Harp",
         "World/Instruments/Bass", "Major", "Minor7", ""},
        {Preset::InteractiveRotator, true, Motion::RotateInteractive, "World/Instruments/Harp",
         "World/Instruments/Bass", "Major", "Minor7", ""},
        {Preset::PhysicalDragger, false, Motion::Translate, "World/Movers/Slide/Normal", "", "", "",
         "World/Movers/Slide/Stop"},
        {Preset::PhysicalDragger, true, Motion::Translate, "World/Movers/Slide/Large", "", "", "",
         "World/Movers/Slide/Stop"},
        {Preset::InteractiveDragger, false, Motion::Translate, "World/Movers/Slide/Normal", "", "", "",
         "World/Movers/Slide/Stop"}, // not in the table: the first preset
    };
    for (const Case& c : cases) {
        piece->isLarge = c.large;
        // A leftover value shows that empty preset fields are copied too: the PhysicalDragger
        // entry has no secondary event and has to wipe this one.
        piece->secondaryEvent = "old";
        MoverAudioPresets::UpdateMoverWithPreset(piece, c.type);
        EXPECT_EQ(piece->motionType(), c.motion);
        EXPECT_EQ(piece->audioEvent, c.event);
        EXPECT_EQ(piece->secondaryEvent, c.secondary);
        EXPECT_EQ(piece->chordName, c.chord);
        EXPECT_EQ(piece->secondaryChord, c.secondaryChord);
        EXPECT_EQ(piece->stopEvent, c.stop);
    }
    EXPECT_EQ(MoverAudioPresets::instance(), GameObject::Find("Audio")->GetComponent<MoverAudioPresets>());
}

TEST_F(MoverAudioTest, AnEmptyPresetTableIsReportedAndAMissingOneIsSkipped) {
    MoverAudioPresets* table = MoverAudioPresets::instance();
    ASSERT_NE(table, nullptr);
    table->presets.clear();
    eng::LogCapture log;
    // An empty table is an error and leaves the mover's event alone. A scene with no table at all,
    // tried below, is passed over without a message.
    MoverAudioPresets::UpdateMoverWithPreset(piece, Preset::InteractiveRotator);
    EXPECT_EQ(ErrorsContaining(log, "preset list is empty"), 1);
    EXPECT_EQ(piece->audioEvent, "Harp");

    eng::DestroyImmediate(table);
    log.Clear();
    MoverAudioPresets::UpdateMoverWithPreset(piece, Preset::InteractiveRotator);
    EXPECT_EQ(MoverAudioPresets::instance(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(piece->audioEvent, "Harp");
}

TEST_F(MoverAudioTest, UnlockEventOverrideClearsTheOverride) {
    piece->overrideEvents = true;
    eng::TypeRegistry::Of<MoverAudio>()->FindTarget("UnlockEventOverride")->invoke(piece);
    EXPECT_FALSE(piece->overrideEvents);
}

// ---- values that are not numbers ----

TEST_F(MoverAudioTest, ValuesThatAreNotFinitePlayNothingAndLeaveTheMoverAsItWas) {
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        MoverAudio* notes = NewMover(Motion::RotateInteractive, "Harp");
        MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
        MoverAudio* glide = NewMover(Motion::TranslateInteractiveSmooth, "Glide");
        MoverAudio* turn = NewMover(Motion::Rotate, "Turn");
        turn->stopEvent = "Turn/Stop";
        // With this set the mover waits out the remaining time given with a stop sound, so a
        // stored infinity would keep the later "Turn/Stop" from playing.
        turn->forceOnlyOneStopSound = true;
        MoverAudio* path = NewMover(Motion::Translate, "Path");
        Frames(15); // past the first stop-sound cooldown
        AudioEvents::ClearRecord();
        eng::LogCapture log;

        // Eight bad calls reach five movers, notes and turn getting more than one, and the log
        // still holds five messages: a mover reports such a value the first time and then stays
        // quiet.
        notes->NotifyBeginRotation(bad, 90.0f);
        notes->NotifyRotation(bad, 90.0f, false);
        slider->NotifyMoveInteractive(bad, 1, 4, true);
        glide->NotifyMoveInteractive(bad, 1, 0, false);
        turn->NotifyRotation(bad, 90.0f, false);
        turn->PlayStopSound(bad, 0.0f);
        turn->PlayStopSound(0.5f, bad);
        path->transform()->SetPosition({bad, 0.0f, 0.0f});
        path->NotifyMove();
        Frames();
        EXPECT_TRUE(AudioEvents::Recorded().empty()) << bad;
        EXPECT_EQ(ErrorsContaining(log, "which is not a number that can sound"), 5) << "once a mover, for " << bad;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 5u) << bad;

        // Nothing of the value was kept: the next finite ones sound as ever.
        EXPECT_FALSE(turn->isMoving());
        EXPECT_EQ(turn->currentValue(), 0.0f);
        notes->NotifyBeginRotation(90.0f, 90.0f);
        slider->NotifyMoveInteractive(0.5f, 1, 4, true);
        glide->NotifyMoveInteractive(0.5f, 1, 0, false);
        turn->PlayStopSound(0.5f, 0.0f);
        // The bad position was not kept as the last sound position, so the distance is measured
        // from the origin and comes to 2. Had it been kept, the difference would not be finite.
        path->transform()->SetPosition({2.0f, 0.0f, 0.0f});
        path->NotifyMove();
        EXPECT_EQ(Posts(), (Strings{"Harp/3", "Slide/7", "Glide", "Turn/Stop", "Path"})) << bad;
        EXPECT_EQ(path->currentValue(), 2.0f) << "the path goes on from the last sound position";
        for (MoverAudio* mover : {notes, slider, glide, turn, path}) eng::DestroyImmediate(mover->gameObject());
    }
}

TEST_F(MoverAudioTest, ASliderWhoseNotchPositionOverflowsPlaysNothing) {
    MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
    eng::LogCapture log;
    // Both factors are finite, but 1e30 times 2147483647 is about 2e39, above the largest float of
    // about 3.4e38. A check of the magnitude alone would let this through; the product has to be
    // tested as well.
    slider->NotifyMoveInteractive(1e30f, 1, INT_MAX, true);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(ErrorsContaining(log, "the slider's notch position gave the value Infinity"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

// ---- chords and instruments ----

TEST_F(MoverAudioTest, ChordMistakesAreReportedAndPlayNoNote) {
    Frames();
    struct Case {
        std::string chord;
        int root;
        std::string error;
    };
    // Notch 1 is added to the root to pick the tone. Root 6 gives tone 7, one past the last index
    // of a seven-tone chord. The largest int has no room for the 1, and this is reported rather
    // than allowed to wrap round.
    const std::vector<Case> cases = {
        {"Lydian", 0, "no chord named \"Lydian\""},
        {"Minor7", 6, "has 7 tones, no tone 7"}, // root 6 + notch 1
        {"Minor7", INT_MAX, "root 2147483647 plus 1 is beyond"},
    };
    for (const Case& c : cases) {
        piece->chordName = c.chord;
        piece->root = c.root;
        // A fresh capture for each case keeps the counts apart. The same piece reports three
        // different mistakes in turn, so having reported one does not silence the others.
        eng::LogCapture log;
        AudioEvents::ClearRecord();
        piece->NotifyBeginRotation(90.0f, 90.0f);
        EXPECT_TRUE(Posts().empty()) << c.chord;
        EXPECT_EQ(ErrorsContaining(log, c.error), 1) << c.chord;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u) << c.chord;
    }
    MoverAudio* slider = NewMover(Motion::TranslateInteractive, "Slide");
    slider->chordName = "Lydian";
    eng::LogCapture log;
    slider->NotifyMoveInteractive(0.5f, 1, 4, true);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(ErrorsContaining(log, "no chord named \"Lydian\""), 1);
}

TEST_F(MoverAudioTest, ASceneWithoutChordsPlaysNoNotesAndSaysSoOnce) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": 1, "name": "Piece", "components": [
        {"type": "MoverAudio", "audioEvent": "Harp", "_motionType": "RotateInteractive"}]}]})"));
    Frames();
    eng::LogCapture log;
    piece->NotifyBeginRotation(90.0f, 90.0f);
    piece->NotifyBeginRotation(180.0f, 90.0f);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(ErrorsContaining(log, "no ChordDefinitions"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST_F(MoverAudioTest, AnEmptyChordNameBecomesMinor7WhenTheMoverStarts) {
    Frames();
    EXPECT_EQ(piece->chordName, "Minor7");
}

TEST_F(MoverAudioTest, ATwiceDefinedChordIsReportedAndTheFirstDefinitionStands) {
    // The capture has to exist before loading, because the duplicate is reported while the scene
    // loads; no frame runs in this test.
    eng::LogCapture log;
    ASSERT_TRUE(Load(R"({"objects": [{"id": 1, "name": "Audio", "components": [{"type": "ChordDefinitions",
        "chords": [{"name": "Minor7", "semitones": [0, 3, 7]}, {"name": "Minor7", "semitones": [0, 5, 9]},
                   {"name": "Sus", "semitones": [0, 5]}]}]}]})"));
    EXPECT_EQ(ErrorsContaining(log, "\"Minor7\" is defined twice"), 1);
    auto* chords = GameObject::Find("Audio")->GetComponent<ChordDefinitions>();
    // Tone 1 is 3 in the first list and 5 in the second, which tells the two definitions apart. A
    // tone past the end gives nullopt here; wrapping round, as sliders do, is not part of this
    // lookup.
    EXPECT_EQ(chords->GetSemiTone("Minor7", 1), 3);
    EXPECT_EQ(chords->GetNumTones("Sus"), 2);
    EXPECT_EQ(chords->GetSemiTone("Sus", 2), std::nullopt);
}

TEST_F(MoverAudioTest, InstrumentNotesAreDeclaredOnceARunAndGivenToTheirListeners) {
    // Notes named "0", "01 high", "Bell" (no number) and "3" (no listener).
    ASSERT_TRUE(Load(R"({"objects": [{"id": 1, "name": "Audio", "components": [
        {"type": "ChordDefinitions", "instrumentsGroup": {"ref": 2}}],
      "children": [{"id": 2, "name": "Instruments", "children": [
        {"id": 3, "name": "Harp", "children": [
          {"id": 4, "name": "0", "components": [{"type": "AudioEventListener"}]},
          {"id": 5, "name": "01 high", "components": [{"type": "AudioEventListener"}]},
          {"id": 6, "name": "Bell", "components": [{"type": "AudioEventListener"}]},
          {"id": 7, "name": "3"}]},
        {"id": 8, "name": "Drum", "children": [
          {"id": 9, "name": "0", "components": [{"type": "AudioEventListener"}]}]}]}]}]})"));
    // Loading alone does not declare the instruments; the first frame does, which is why the log
    // can be captured after the load.
    EXPECT_FALSE(ChordDefinitions::initialised());
    eng::LogCapture log;
    Frames();
    EXPECT_TRUE(ChordDefinitions::initialised());
    // Harp's names run from 0 to 3 without a gap, although no object carries the number 2 and the
    // object "3" has no listener. "Bell" yields no name of its own.
    EXPECT_EQ(eng::AudioEventList::Names(),
              (Strings{"World/Instruments/Harp/0", "World/Instruments/Harp/1", "World/Instruments/Harp/2",
                       "World/Instruments/Harp/3", "World/Instruments/Drum/0"}));
    // The path has to lead to an existing object, because the result of Find is used at once.
    // Objects are addressed by their full name, such as "01 high", while the event name holds the
    // number read from it, 1.
    auto listenerOf = [](const char* path) { return GameObject::Find(path)->GetComponent<eng::AudioEventListener>(); };
    EXPECT_EQ(listenerOf("Audio/Instruments/Harp/0")->eventName, "World/Instruments/Harp/0");
    EXPECT_EQ(listenerOf("Audio/Instruments/Harp/01 high")->eventName, "World/Instruments/Harp/1");
    EXPECT_EQ(listenerOf("Audio/Instruments/Harp/Bell")->eventName, "");
    EXPECT_EQ(listenerOf("Audio/Instruments/Drum/0")->eventName, "World/Instruments/Drum/0");
    EXPECT_EQ(eng::AudioEventList::ListenersOf("World/Instruments/Harp/1"),
              std::vector<eng::AudioEventListener*>{listenerOf("Audio/Instruments/Harp/01 high")});
    EXPECT_TRUE(eng::AudioEventList::ListenersOf("World/Instruments/Harp/2").empty());
    EXPECT_EQ(ErrorsContaining(log, "\"Bell\" of instrument \"Harp\" does not begin with a number"), 1);
    EXPECT_EQ(ErrorsContaining(log, "\"3\" has no AudioEventListener"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);

    // Later updates declare nothing again: the run's instruments are set.
    GameObject::Find("Audio/Instruments/Harp")->transform()->GetChild(0)->gameObject()->SetName("2");
    // The note renamed from "0" to "2" keeps the event it was given in the first frame, and the
    // list keeps its five names, four for Harp and one for Drum.
    Frames(2);
    EXPECT_EQ(listenerOf("Audio/Instruments/Harp/2")->eventName, "World/Instruments/Harp/0");
    EXPECT_EQ(eng::AudioEventList::Names().size(), 5u);
}

TEST(ChordNoteNumber, IsTheFirstTwoCharactersOrTheWholeShorterNameInDigits) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    // The characters read, two at most, must be digits throughout. So "123" gives 12 and "07"
    // gives 7, while "7a" and "7 " fail on their second character and a sign or a leading space
    // fails on the first.
    const std::vector<Case> cases = {
        {"7", 7},   {"12", 12},         {"07", 7},           {"0", 0},           {"123", 12},
        {"12 high", 12},                {"7a", std::nullopt}, {"x1", std::nullopt}, {"", std::nullopt},
        {"a", std::nullopt},            {"+7", std::nullopt}, {"-1", std::nullopt}, {" 7", std::nullopt},
        {"7 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ChordDefinitions::NoteNumber(c.name), c.number) << "\"" << c.name << "\"";
}

TEST_F(MoverAudioTest, ANoteWhoseNameDoesNotReadIsReportedOnceAndSkipped) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": 1, "name": "Audio", "components": [
        {"type": "ChordDefinitions", "instrumentsGroup": {"ref": 2}}],
      "children": [{"id": 2, "name": "Instruments", "children": [
        {"id": 3, "name": "Harp", "children": [
          {"id": 4, "name": "0", "components": [{"type": "AudioEventListener"}]},
          {"id": 5, "name": "1a", "components": [{"type": "AudioEventListener"}]},
          {"id": 6, "name": "1", "components": [{"type": "AudioEventListener"}]}]}]}]}]})"));
    eng::LogCapture log;
    // Three frames are run so that a report repeated by a later update would show in the count.
    // The unreadable "1a" takes no number, which leaves note 1 to the object named "1" as its
    // single listener.
    Frames(3);
    auto listenerOf = [](const char* path) { return GameObject::Find(path)->GetComponent<eng::AudioEventListener>(); };
    EXPECT_EQ(listenerOf("Audio/Instruments/Harp/1a")->eventName, "");
    EXPECT_EQ(listenerOf("Audio/Instruments/Harp/1")->eventName, "World/Instruments/Harp/1");
    EXPECT_EQ(eng::AudioEventList::ListenersOf("World/Instruments/Harp/1"),
              std::vector<eng::AudioEventListener*>{listenerOf("Audio/Instruments/Harp/1")});
    EXPECT_EQ(ErrorsContaining(log, "\"1a\" of instrument \"Harp\" does not begin with a number"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST_F(MoverAudioTest, ChordsWithoutAnInstrumentsGroupAreReportedOnce) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": 1, "name": "Audio", "components": [{"type": "ChordDefinitions"}]}]})"));
    eng::LogCapture log;
    // Without a group the instruments are not set in any of these frames, so initialised stays
    // false, but the message comes once and not once a frame.
    Frames(3);
    EXPECT_EQ(ErrorsContaining(log, "no instruments group"), 1);
    EXPECT_FALSE(ChordDefinitions::initialised());
}

// ---- companions ----

TEST_F(MoverAudioTest, AStaggeredMoverPlaysItsNotesRoundAndRound) {
    auto* staggered = GameObject::Create("Stairs")->AddComponent<StaggeredMoverCustomAudio>();
    staggered->primaryInstrument = "World/Instruments/Chimes";
    staggered->notes = {3, 5, 8};
    // The fourth call wraps from the last note to the first. The index then stands at 1, the place
    // of the note due next, 5.
    for (int i = 0; i < 4; ++i) staggered->PlayNextNote();
    EXPECT_EQ(Posts(), (Strings{"World/Instruments/Chimes/3", "World/Instruments/Chimes/5",
                                "World/Instruments/Chimes/8", "World/Instruments/Chimes/3"}));
    EXPECT_EQ(staggered->index(), 1);

    // An empty list has no note to come round to. The calls report this once between them and post
    // nothing, which leaves the count at the four earlier posts.
    staggered->notes = {};
    eng::LogCapture log;
    staggered->PlayNextNote();
    staggered->PlayNextNote();
    EXPECT_EQ(ErrorsContaining(log, "no notes"), 1);
    EXPECT_EQ(Posts().size(), 4u);
}

TEST_F(MoverAudioTest, AnInstrumentChangerGivesTheMoverItsNewEvent) {
    auto* changer = GameObject::Create("Changer")->AddComponent<InstrumentChanger>();
    changer->newInstrument = "World/Instruments/Flute";
    const eng::TargetInfo* change = eng::TypeRegistry::Of<InstrumentChanger>()->FindTarget("ChangeInstrument");
    ASSERT_NE(change, nullptr);
    eng::LogCapture log;
    change->invoke(changer);
    EXPECT_EQ(ErrorsContaining(log, "no mover audio"), 1);
    changer->moverAudio = piece;
    change->invoke(changer);
    EXPECT_EQ(piece->audioEvent, "World/Instruments/Flute");
}

TEST(MoverAudioSign, IsZeroAtAndBeyondAHalfTurn) {
    EXPECT_EQ(MoverAudio::Sign(0.0f), 0);
    // At exactly half a turn neither way round is shorter, so the result is 0, as for no turn at
    // all. 179.9 and -0.1 lie just inside the limits and keep their sign.
    EXPECT_EQ(MoverAudio::Sign(180.0f), 0);
    EXPECT_EQ(MoverAudio::Sign(-180.0f), 0);
    EXPECT_EQ(MoverAudio::Sign(179.9f), 1);
    EXPECT_EQ(MoverAudio::Sign(-0.1f), -1);
    EXPECT_FALSE(MoverAudio::IsEventValid(""));
    EXPECT_TRUE(MoverAudio::IsEventValid("A"));
}

} // namespace
