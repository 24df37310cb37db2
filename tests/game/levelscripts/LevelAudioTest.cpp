// Level audio: the sting at half a turn once, the waterfall filter alike
// both ways round, the altar layers and their fade, and the rotator's rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelScriptFixture.h"
#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/Transform.h"
#include "engine/routine/Routine.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/AmbienceFader.h"
#include "game/audio/SceneAudio.h"
#include "game/levelscripts/ContinuousRotator.h"
#include "game/levelscripts/PenroseStingLogic.h"
#include "game/levelscripts/RebuildAudioController.h"
#include "game/levelscripts/WaterfallFilterLogic.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"

using eng::AudioAction;
using eng::AudioCall;
using eng::AudioEvents;
using eng::GameObject;

namespace {

class LevelAudioTest : public LevelScriptFixture {
protected:
    void SetUp() override {
        LevelScriptFixture::SetUp();
        // Switched on before a test adds its components, so events posted as they start are
        // covered too.
        AudioEvents::SetAudioManagerPresent(true);
    }
    // Counts over the whole record, whichever object posted, and keeps Play, Stop and StopAll
    // apart. A test that reuses an event name has to clear the record in between.
    static int Posts(const std::string& name, AudioAction action) {
        const auto& calls = AudioEvents::Recorded();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const AudioCall& c) {
            return c.kind == AudioCall::Kind::Post && c.name == name && c.action == action;
        }));
    }
};

} // namespace

// Tries angles on and near half a turn, with and without the bridge lowered.
TEST_F(LevelAudioTest, TheStingPlaysOnceWhenTheRotatorRestsExactlyHalfATurnRound) {
    struct Case {
        float angle;
        bool lowered;
        bool plays;
    };
    // Whole turns are taken off first: 540 - 360 = 180 and -180 + 360 = 180 both count as half a
    // turn. There is no tolerance, so even 179.9 stays silent.
    const Case cases[] = {
        {180.0f, true, true},   {540.0f, true, true},   {-180.0f, true, true},
        {179.5f, true, false},  {540.5f, true, false},  {179.9f, true, false},
        {181.0f, true, false},  {180.0f, false, false}, {0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.lowered ? " lowered" : " raised"));
        // All cases use the same event name, so a sting from an earlier case would otherwise be
        // counted again.
        AudioEvents::ClearRecord();
        auto* rotator = At("Penrose")->AddComponent<Rotatable>();
        auto* sting = At("Sting")->AddComponent<PenroseStingLogic>();
        sting->penroseRotator = rotator;
        sting->stingEvent = "World/GripRotate/Sting";
        Frames();
        // Set directly with no drag, so the rotator is at rest at this angle.
        rotator->SetCurrentAngle(c.angle);
        if (c.lowered) sting->BridgeLowered();
        // Several frames at the right angle, to show that the sting is not posted anew in each
        // one.
        Frames(3);
        EXPECT_EQ(sting->stingPlayed, c.plays);
        EXPECT_EQ(Posts("World/GripRotate/Sting", AudioAction::Play), c.plays ? 1 : 0);
        // A leftover pair could still post during the next case.
        eng::Destroy(rotator->gameObject());
        eng::Destroy(sting->gameObject());
        Frames();
    }
}

// Holds the rotator at exactly 180 by a drag, then lets it rest, then passes half a turn a second
// time.
TEST_F(LevelAudioTest, TheStingWaitsForTheRotatorToComeToRest) {
    auto* rotator = At("Penrose")->AddComponent<Rotatable>();
    auto* sting = At("Sting")->AddComponent<PenroseStingLogic>();
    sting->penroseRotator = rotator;
    sting->stingEvent = "Sting";
    Frames();
    rotator->SetCurrentAngle(180.0f);
    // The qualified call runs Draggable's own version and leaves out whatever Rotatable adds to
    // it.
    rotator->Draggable::StartDrag();
    sting->BridgeLowered();
    Frames(3);
    // The angle is still exactly right, so the silence below can only come from the drag.
    ASSERT_EQ(rotator->currentAngle(), 180.0f);
    EXPECT_FALSE(sting->stingPlayed);
    // Snapping has to begin and end before the rotator counts as at rest.
    rotator->Draggable::Snap();
    rotator->Draggable::EndSnapping();
    Frames();
    EXPECT_TRUE(sting->stingPlayed);
    // Leaves the angle and comes back to half a turn at 540; stingPlayed stays set, so the count
    // remains 1.
    rotator->SetCurrentAngle(0.0f);
    Frames();
    rotator->SetCurrentAngle(540.0f);
    Frames();
    EXPECT_EQ(Posts("Sting", AudioAction::Play), 1);
}

TEST_F(LevelAudioTest, TheWaterfallFilterIsTheCurveAtTheTurnEitherWayRound) {
    auto* curve = At("Falloff")->AddComponent<AnimationCurveDefinition>();
    // Runs from 0.2 at 0 to 1 at 1, so its value is 0.2 + 0.8t.
    curve->curve = eng::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    auto* rotator = At("Wheel")->AddComponent<Rotatable>();
    auto* waterfall = At("Waterfall")->AddComponent<WaterfallFilterLogic>();
    waterfall->rotatable = rotator;
    waterfall->falloffCurve = curve;
    waterfall->waterfallEvent = "World/GripRotate/Waterfall";
    Frames();
    // Posted as the component starts; the filter is then adjusted on the running event.
    EXPECT_EQ(Posts("World/GripRotate/Waterfall", AudioAction::Play), 1);
    const std::string filter = eng::EventParameterName("World/GripRotate/Waterfall", "WaterfallFilter");
    auto filterAt = [&](float angle) {
        rotator->SetCurrentAngle(angle);
        Frames();
        // A parameter that was never set reads as -1, which lies outside the curve and so cannot
        // pass for a value.
        return AudioEvents::GetParameter(filter, waterfall->gameObject()).value_or(-1.0f);
    };
    // The turn is the shortest way back to 0 divided by 180. For 90, t = 0.5 and the filter is 0.2
    // + 0.8 * 0.5 = 0.6; 270 is 90 the other way round and gives the same.
    EXPECT_FLOAT_EQ(filterAt(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(filterAt(180.0f), 1.0f);
    EXPECT_FLOAT_EQ(filterAt(90.0f), 0.6f);
    EXPECT_FLOAT_EQ(filterAt(-90.0f), 0.6f);
    EXPECT_FLOAT_EQ(filterAt(270.0f), 0.6f);
    EXPECT_FLOAT_EQ(filterAt(-45.0f), filterAt(45.0f));
}

// No rotator or curve is set here, so the fade has to work without the filter.
TEST_F(LevelAudioTest, TheWaterfallFadesInAndOutAndTheAmbienceFaderStopsIt) {
    auto* waterfall = At("Waterfall")->AddComponent<WaterfallFilterLogic>();
    waterfall->waterfallEvent = "Falls";
    waterfall->fadeInTime = waterfall->fadeOutTime = 0.2f;
    Frames();
    const std::string fade = eng::EventParameterName("Falls", "WaterfallFade");
    auto fadeNow = [&] { return AudioEvents::GetParameter(fade, waterfall->gameObject()).value_or(-1.0f); };
    // Zero rather than -1: the fade is written at the start, before anyone asks for the waterfall.
    EXPECT_EQ(fadeNow(), 0.0f);
    waterfall->StartWaterfallAudio();
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(fadeNow(), 1.0f);
    waterfall->EndWaterfallAudio();
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(fadeNow(), 0.0f);

    // The fader holds no reference to the waterfall; its stop gets there through the scene's
    // audio. No frame runs in between, so the Stop is posted within the call.
    root->gameObject()->AddComponent<SceneAudio>();
    At("Fader")->AddComponent<AmbienceFader>()->FadeOut();
    EXPECT_EQ(Posts("Falls", AudioAction::Stop), 1);
}

TEST_F(LevelAudioTest, AltarsLayerUpToFourAndStepDownToNone) {
    auto* altars = At("Altars")->AddComponent<RebuildAudioController>();
    Frames();
    // One call more than there are layers: the fifth neither raises the count nor posts a layer
    // again.
    for (int i = 0; i < 5; ++i) altars->ActivateAltar();
    EXPECT_EQ(altars->altarsActivated(), 4);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Posts("World/Rebuild/Altar/" + std::to_string(n), AudioAction::Play), 1);
    EXPECT_TRUE(AudioEvents::IsActive("World/Rebuild/Altar/4", root->gameObject()));

    // Stepping down stops the topmost layer and leaves the lower ones playing.
    altars->DeactivateAltar();
    EXPECT_EQ(altars->altarsActivated(), 3);
    EXPECT_EQ(Posts("World/Rebuild/Altar/4", AudioAction::StopAll), 1);
    // Three layers are left for four calls, so the last finds none and must not take the count
    // below 0 or stop layer 1 twice.
    for (int i = 0; i < 4; ++i) altars->DeactivateAltar();
    EXPECT_EQ(altars->altarsActivated(), 0);
    EXPECT_EQ(Posts("World/Rebuild/Altar/1", AudioAction::StopAll), 1);
}

TEST_F(LevelAudioTest, TheAltarFadeMovesEveryLayerToItsTargetThenStopsThem) {
    auto* altars = At("Altars")->AddComponent<RebuildAudioController>();
    Frames();
    altars->ActivateAltar();
    altars->ActivateAltar();
    // Layer 3 is not among the two activated, which shows that the fade is written to silent
    // layers as well.
    const std::string fade3 = eng::EventParameterName("World/Rebuild/Altar/3", "Fade");

    altars->fadeDuration = 1.0f;
    altars->StartAltarFade();
    Seconds(0.5f);
    // Thirty of sixty frames; the tolerance is a little over one frame's share of 1/60.
    EXPECT_NEAR(AudioEvents::GetParameter(fade3, root->gameObject()).value_or(-1.0f), 0.5f, 0.02f);
    EXPECT_TRUE(altars->fading());
    Seconds(0.6f);
    EXPECT_FALSE(altars->fading());
    EXPECT_EQ(AudioEvents::GetParameter(fade3, root->gameObject()).value_or(-1.0f), 1.0f);
    EXPECT_FALSE(AudioEvents::IsActive("World/Rebuild/Altar/2", root->gameObject()));
    // The fade stops the sound but leaves the count of altars as it was.
    EXPECT_EQ(altars->altarsActivated(), 2);

    // No time: done in the first frame, at the target.
    altars->fadeTargetValue = 0.25f;
    altars->fadeDuration = 0.0f;
    altars->StartAltarFade();
    Frames();
    EXPECT_FALSE(altars->fading());
    EXPECT_EQ(altars->fadeValue(), 0.25f);
    EXPECT_EQ(AudioEvents::GetParameter(fade3, root->gameObject()).value_or(-1.0f), 0.25f);
}

TEST_F(LevelAudioTest, StoppingTheAmbienceStopsTheAltarsAndEndsTheirFade) {
    // In place before the altars start, so that StopAmbience can reach them.
    auto* audio = root->gameObject()->AddComponent<SceneAudio>();
    auto* altars = At("Altars")->AddComponent<RebuildAudioController>();
    Frames();
    altars->ActivateAltar();
    altars->StartAltarFade();
    audio->StopAmbience();
    EXPECT_FALSE(altars->fading());
    EXPECT_FALSE(AudioEvents::IsActive("World/Rebuild/Altar/1", root->gameObject()));
    // One altar was activated, yet all four layers get their StopAll.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Posts("World/Rebuild/Altar/" + std::to_string(n), AudioAction::StopAll), 1);
}

TEST_F(LevelAudioTest, ARestoreNeitherStartsNorWaitsForTheAltarFade) {
    auto* altars = At("Altars")->AddComponent<RebuildAudioController>();
    Frames();
    altars->ActivateAltar();
    {
        TriggerAction::FastForwardScope restore;
        altars->StartAltarFade();
        EXPECT_FALSE(altars->fading());
        // Step returns true while the routine has more to wait for. Inside the restore it is over
        // at once, so a restored sequence is not held up.
        eng::Routine run = altars->RunAltarFade();
        EXPECT_FALSE(run.Step());  // over in its first step
    }
    altars->fadeDuration = 1.0f;
    // With the scope closed, the same routine starts the fade itself in its first step and goes on
    // waiting.
    eng::Routine run = altars->RunAltarFade();
    EXPECT_TRUE(run.Step());  // waits for the fade
    EXPECT_TRUE(altars->fading());
}

TEST_F(LevelScriptFixture, TheContinuousRotatorTurnsAboutItsOwnXAxisAtItsRate) {
    GameObject* go = At("Wheel");
    // Turned a quarter so that its own x axis no longer matches the world's; turning about the
    // world's x would end somewhere else.
    go->transform()->SetRotation(eng::math::Euler(0.0f, 90.0f, 0.0f));
    go->AddComponent<ContinuousRotator>()->speed = 30.0f;
    Frames();  // the first frame starts it
    // Taken after the starting frame, so that whatever that frame turned is left out.
    const eng::Quaternion start = go->transform()->rotation();
    Seconds(1.0f);
    // Multiplying on the right applies the turn in the object's own axes. Sixty frames of half a
    // degree make the 30 degrees.
    const eng::Quaternion expected = start * eng::math::AngleAxis(30.0f, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(eng::math::Angle(go->transform()->rotation(), expected), 0.0f, 0.05f);
}
