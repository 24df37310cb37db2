// The switches that read the totem and the touchable that toggles the crows,
// and halting the totem's handle when a trigger fires by polling.
#include <gtest/gtest.h>

#include "TriggerFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ai/AIController.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/triggers/ProximityTrigger.h"
#include "game/triggers/TotemSwitch.h"
#include "game/triggers/TriggerAllCrows.h"
#include "game/nav/NavBrushComponent.h"
#include "game/services/AnalyticsTrigger.h"
#include "game/totem/TotemPole.h"
#include "game/totem/TotemPoleInput.h"
#include "game/touch/GameTouch.h"

using eng::GameObject;

namespace {

// Adds nothing to TriggerFixture; the separate name only groups these tests, and gtest builds a
// fresh fixture for each of them.
class TotemAndCrows : public TriggerFixture {};

} // namespace

TEST_F(TotemAndCrows, ATotemSwitchRunsOnOnlyWhileTheTotemStandsOnAListedBrush) {
    NavBrushComponent* pad = Brush("Pad", {0.0f, 0.0f, 0.0f});
    NavBrushComponent* away = Brush("Away", {3.0f, 0.0f, 0.0f});
    auto* totem = At("Totem", {0.0f, 0.0f, 0.0f})->AddComponent<TotemPole>();
    auto* sw = GameObject::Create("Switch")->AddComponent<TotemSwitch>();
    sw->brushes = {pad};
    sw->onActions = ProbeSequence("On");
    sw->offActions = ProbeSequence("Off");

    // The switch evaluates inside DoTrigger, so no frame is run in this test. That also keeps the
    // totem's own start from placing it on the pad it was created over.
    sw->DoTrigger(); // no totem set
    sw->totem = totem;
    sw->DoTrigger(); // the totem stands nowhere yet
    totem->SetLocomotionNodes(pad, eng::Vector3(0.0f, 0.0f, 1.0f));
    sw->DoTrigger();
    totem->SetLocomotionNodes(away, eng::Vector3(0.0f, 0.0f, 1.0f));
    sw->DoTrigger();
    // The four calls add up as follows: no totem gives Off, a totem on no brush gives Off, the
    // listed pad gives On, and the unlisted brush gives Off.
    EXPECT_EQ(BlockProbe::CallsOf("On"), 1);
    EXPECT_EQ(BlockProbe::CallsOf("Off"), 3);

    eng::LogCapture log;
    // The last step left the totem on the unlisted brush, so it has to return to the pad before
    // the throwing on-sequence can be chosen.
    totem->SetLocomotionNodes(pad, eng::Vector3(0.0f, 0.0f, 1.0f));
    sw->onActions = ProbeSequence("Thrower", "Throw");
    sw->DoTrigger();
    EXPECT_TRUE(log.ContainsAny("DistanceSwitch Switch Coroutine threw exception"));
}

TEST_F(TotemAndCrows, TouchesToggleTheCrowsBetweenPatrolAndIdleAtTheirStart) {
    auto* crowA = At("CrowA", {1.0f, 0.0f, 0.0f})->AddComponent<AIController>();
    auto* crowB = At("CrowB", {2.0f, 0.0f, 0.0f})->AddComponent<AIController>();
    auto* toggle = GameObject::Create("Bell")->AddComponent<TriggerAllCrows>();
    toggle->AIToTrigger = {crowA, crowB, nullptr}; // a missing entry is skipped
    // This frame lets the components start while both crows still stand where they were created,
    // which is the place the second touch must bring them back to.
    Frames();
    crowA->ForceIdle = true;
    crowB->ForceIdle = true;
    GameTouch touch;

    toggle->OnTouchEnded(touch);
    EXPECT_FALSE(crowA->ForceIdle);
    EXPECT_FALSE(crowB->ForceIdle);
    EXPECT_FALSE(toggle->initialState);

    // Moving the crow away first makes the position check below meaningful: it has to travel from
    // x = 5 back to x = 1.
    crowA->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    toggle->OnTouchEnded(touch);
    EXPECT_TRUE(crowA->ForceIdle);
    EXPECT_TRUE(crowB->ForceIdle);
    EXPECT_EQ(crowA->transform()->position(), eng::Vector3(1.0f, 0.0f, 0.0f)) << "back at its start";
    EXPECT_TRUE(toggle->initialState);

    // The third touch sets the crows going again, so StopAllCrows has a state to change. Straight
    // after the second touch they would be idle already and the checks would prove nothing.
    toggle->OnTouchEnded(touch);
    toggle->StopAllCrows();
    EXPECT_TRUE(crowA->ForceIdle);
    EXPECT_TRUE(toggle->initialState);
}

TEST_F(TotemAndCrows, FiringByPollingCancelsTheTotemHandleAndAnAnalyticsMarkerIsHarmless) {
    NavBrushComponent* pad = Brush("Pad", {0.0f, 0.0f, 0.0f});
    // Away from the pad: the totem places itself on the brush under it when it starts.
    GameObject* totemObject = At("Totem", {5.0f, 0.0f, 0.0f});
    auto* totem = totemObject->AddComponent<TotemPole>();
    auto* handle = totemObject->AddComponent<TotemPoleInput>();
    handle->pole = totem;
    auto* trigger = GameObject::Create("Plate")->AddComponent<ProximityTrigger>();
    trigger->gameObject()->AddComponent<AnalyticsTrigger>();
    trigger->targetBrush = pad;
    trigger->haltPlayer = true;
    // The tested transform belongs to the object that also carries the handle, so halting what
    // fired the trigger can reach the drag.
    trigger->testObjects = {totemObject->transform()};
    trigger->actions = ProbeSequence("Fired");
    // The starts run while the totem is at x = 5, off the pad, so the trigger has no reason to
    // fire before the drag begins.
    Frames();
    handle->StartDrag({});
    // Without a drag in progress here, the later check that dragging is over would pass by itself.
    ASSERT_TRUE(handle->dragging());

    totem->SetLocomotionNodes(pad, eng::Vector3(0.0f, 0.0f, 1.0f));
    // DoTrigger is not called in this test; the frames have to notice the new brush. The second
    // frame would show up as a second run if the trigger fired again while the totem stays.
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1);
    EXPECT_FALSE(handle->dragging());
    // Rules out a drag that was ended by passing into a snap instead of being cancelled outright.
    EXPECT_FALSE(handle->snapping());
}

TEST_F(TotemAndCrows, ATriggerMutesAndUnmutesTheClipAudioBelowIt) {
    auto* trigger = GameObject::Create("Gate")->AddComponent<ProximityTrigger>();
    GameObject* child = At("Bell", {});
    // The audio controller sits on a child and not on the trigger's own object, so muting has to
    // search down the hierarchy.
    child->transform()->SetParent(trigger->transform());
    auto* audio = child->AddComponent<AnimationAudioEventController>();
    trigger->MuteTriggerAudio();
    EXPECT_FALSE(audio->enabled());
    trigger->UnMuteTriggerAudio();
    EXPECT_TRUE(audio->enabled());
    auto* lone = GameObject::Create("Lone")->AddComponent<ProximityTrigger>();
    // No expectation follows; the test passes as long as the call returns normally.
    lone->MuteTriggerAudio(); // nothing to mute
}
