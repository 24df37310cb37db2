/*
 * Drives proximity triggers frame by frame and counts what they run. A test places movers or sets
 * the brush the walker stands on, lets frames pass so that the trigger polls, and then reads the
 * named probe counters. A trigger tests either a collider volume or a target brush; entering runs
 * one sequence, and the last object leaving runs another. Calling DoTrigger fires without polling,
 * which matters for halting. Since firing follows from polling, a move has no effect until the
 * next frame has run.
 */
#include <gtest/gtest.h>

#include "TriggerFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/triggers/AlternatorTrigger.h"
#include "game/triggers/ProximityTrigger.h"
#include "game/character/PlayerInput.h"
#include "game/nav/NavBrushComponent.h"

using eng::GameObject;
using eng::Vector3;

namespace {

// Ten units from the origin is well clear of the trigger's box, which reaches half a unit each
// way.
constexpr Vector3 kOutside{10.0f, 0.0f, 0.0f};
constexpr Vector3 kInside{0.0f, 0.0f, 0.0f};

class ProximityTriggerTest : public TriggerFixture {
protected:
    // A volume trigger at the origin testing the two movers A and B (both outside).
    ProximityTrigger* VolumeTrigger(bool multi = false) {
        // Both movers start outside, so the first entry in a test is one that the test itself
        // made.
        a = At("A", kOutside);
        b = At("B", kOutside);
        auto* trigger = Volume("Trigger")->AddComponent<ProximityTrigger>();
        trigger->testObjects = {a->transform(), b->transform()};
        trigger->actions = ProbeSequence("Entered");
        trigger->exitActions = ProbeSequence("Exited");
        trigger->isMultiTrigger = multi;
        return trigger;
    }
    // The names match the probes given to the two sequences above; a name that differs would read
    // as 0 without an error.
    static int Entered() { return BlockProbe::CallsOf("Entered"); }
    static int Exited() { return BlockProbe::CallsOf("Exited"); }

    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

// The trigger fires on the change from nobody inside to somebody inside, so two arrivals in one
// poll count as one. The extra frames show that staying inside does not fire it again.
TEST_F(ProximityTriggerTest, TwoObjectsEnteringInOneFrameFireOnce) {
    ProximityTrigger* trigger = VolumeTrigger();
    Frames();
    a->transform()->SetPosition(kInside);
    b->transform()->SetPosition(kInside);
    Frames(3);
    EXPECT_EQ(Entered(), 1);
    EXPECT_TRUE(trigger->triggered());
    EXPECT_EQ(Exited(), 0);
}

// The exit waits for the volume to be empty. After one entry and one exit a one-shot trigger is
// spent, so the second visit of A changes neither count.
TEST_F(ProximityTriggerTest, OneShotExitsOnceWhenTheLastObjectLeavesAndNeverFiresAgain) {
    ProximityTrigger* trigger = VolumeTrigger();
    a->transform()->SetPosition(kInside);
    b->transform()->SetPosition(kInside);
    Frames();
    a->transform()->SetPosition(kOutside);
    Frames(2);
    EXPECT_EQ(Exited(), 0) << "B is still inside";
    b->transform()->SetPosition(kOutside);
    Frames(3);
    EXPECT_EQ(Exited(), 1);
    EXPECT_TRUE(trigger->exitTriggered());
    a->transform()->SetPosition(kInside);
    Frames();
    a->transform()->SetPosition(kOutside);
    Frames();
    EXPECT_EQ(Entered(), 1);
    EXPECT_EQ(Exited(), 1);
}

TEST_F(ProximityTriggerTest, MultiTriggerRearmsOnlyAfterEveryObjectHasLeft) {
    ProximityTrigger* trigger = VolumeTrigger(true);
    a->transform()->SetPosition(kInside);
    b->transform()->SetPosition(kInside);
    Frames();
    a->transform()->SetPosition(kOutside);
    Frames();
    // A returns while B is still inside. The volume was never empty, so this is not a new entry.
    a->transform()->SetPosition(kInside);
    Frames();
    EXPECT_EQ(Entered(), 1) << "B never left";
    a->transform()->SetPosition(kOutside);
    b->transform()->SetPosition(kOutside);
    Frames();
    EXPECT_EQ(Exited(), 1);
    // Re-arming belongs to the same poll as the exit, so an object that enters in the very next
    // frame is not missed.
    EXPECT_FALSE(trigger->triggered()) << "re-armed in the frame of the exit";
    b->transform()->SetPosition(kInside);
    Frames();
    EXPECT_EQ(Entered(), 2);
    b->transform()->SetPosition(kOutside);
    Frames();
    EXPECT_EQ(Exited(), 2);
}

TEST_F(ProximityTriggerTest, APointOnTheFaceOfTheBoxIsInside) {
    VolumeTrigger();
    // A corner of the unit box, so the point lies on three faces at once. The bounds are
    // inclusive.
    a->transform()->SetPosition({0.5f, 0.5f, -0.5f});
    Frames();
    EXPECT_EQ(Entered(), 1);
}

TEST_F(ProximityTriggerTest, ADisabledColliderHoldsNobody) {
    ProximityTrigger* trigger = VolumeTrigger();
    trigger->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    // Moving the trigger away separates its real place from the origin. A is far outside the
    // volume but would sit right on the empty box, so testing that box would fire the trigger.
    trigger->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    a->transform()->SetPosition({0.0f, 0.0f, 0.0f}); // where a disabled collider reports its empty box
    Frames(2);
    EXPECT_EQ(Entered(), 0);
}

TEST_F(ProximityTriggerTest, TheHeroineAlreadyOnTheTargetBrushFiresInTheFirstFrame) {
    NavBrushComponent* brush = Brush("Tile");
    walker->standingOn = brush;
    // The trigger stands far from everything and has no collider, so the brush alone can make it
    // fire. No test objects are given either: the trigger has to fill in the heroine by itself.
    auto* trigger = At("Trigger", kOutside)->AddComponent<ProximityTrigger>();
    trigger->targetBrush = brush;
    trigger->actions = ProbeSequence("Entered");
    // The capture must be in place before the first frame, because the trigger checks its set-up
    // there.
    eng::LogCapture log;
    Frames();
    EXPECT_EQ(Entered(), 1);
    ASSERT_EQ(trigger->testObjects.size(), 1u);
    EXPECT_EQ(trigger->testObjects[0].get(), heroine->transform());
    EXPECT_FALSE(log.ContainsAny("no target brush or collider"));
}

TEST_F(ProximityTriggerTest, LeavingTheBrushDisablesItWhenAsked) {
    NavBrushComponent* brush = Brush("Tile");
    walker->standingOn = brush;
    auto* trigger = At("Trigger", kOutside)->AddComponent<ProximityTrigger>();
    trigger->targetBrush = brush;
    trigger->disableNavOnExit = true;
    trigger->exitActions = ProbeSequence("Exited");
    // The first poll sees the heroine on the brush and counts it as an entry. Without it there
    // would be nobody to leave, and no exit.
    Frames();
    EXPECT_TRUE(brush->touchable);
    walker->standingOn = Brush("Elsewhere", {3.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_EQ(Exited(), 1);
    // The brush that was left stops taking touches and is marked discarded; up to the exit it was
    // still touchable.
    EXPECT_FALSE(brush->touchable);
    EXPECT_TRUE(brush->discarded);
}

TEST_F(ProximityTriggerTest, WithNeitherBrushNorColliderItLogsOnceAndStaysInert) {
    // The heroine stands exactly where the trigger is. If a trigger without brush or collider fell
    // back to comparing positions, it would fire here.
    heroine->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    auto* trigger = At("Bare", {0.0f, 0.0f, 0.0f})->AddComponent<ProximityTrigger>();
    trigger->actions = ProbeSequence("Entered");
    eng::LogCapture log;
    Frames(3);
    size_t errors = 0;
    // Adds 1 for each error that contains the text. Three frames pass, so a message logged on
    // every poll would give 3.
    for (const std::string& m : log.Messages(eng::LogLevel::Error))
        errors += m.find("Trigger has no target brush or collider to test against.") != std::string::npos;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(Entered(), 0);
    EXPECT_FALSE(trigger->triggered());
}

TEST_F(ProximityTriggerTest, ResetButtonWhileInsideFiresAgainNextFrame) {
    ProximityTrigger* trigger = VolumeTrigger();
    a->transform()->SetPosition(kInside);
    Frames();
    // A has not moved. The reset clears the fired state without running the exit sequence, so the
    // next poll takes A for a new arrival.
    trigger->ResetButton();
    EXPECT_FALSE(trigger->triggered());
    Frames();
    EXPECT_EQ(Entered(), 2);
    EXPECT_EQ(Exited(), 0);
}

// DoTrigger runs the sequence at once, with no frame in between. A one-shot trigger ignores the
// second call, and the multi flag is read at the moment of firing, so setting it later revives the
// trigger.
TEST_F(ProximityTriggerTest, DoTriggerFiresAFiredTriggerAgainOnlyWhenMulti) {
    ProximityTrigger* trigger = VolumeTrigger();
    trigger->DoTrigger();
    trigger->DoTrigger();
    EXPECT_EQ(Entered(), 1);
    trigger->isMultiTrigger = true;
    trigger->DoTrigger();
    EXPECT_EQ(Entered(), 2);
}

TEST_F(ProximityTriggerTest, DisableTriggerStopsFiringAndExitingForGood) {
    ProximityTrigger* trigger = VolumeTrigger(true);
    // Disabling also clears the multi flag, so nothing re-arms the trigger: a full visit by A
    // afterwards runs neither sequence.
    trigger->DisableTrigger();
    a->transform()->SetPosition(kInside);
    Frames();
    a->transform()->SetPosition(kOutside);
    Frames();
    EXPECT_EQ(Entered(), 0);
    EXPECT_EQ(Exited(), 0);
    EXPECT_FALSE(trigger->isMultiTrigger);
}

// Halting: only an arrival on the target brush stops the walkers.
class HaltTest : public ProximityTriggerTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the heroine and the walker used here are made
        // there.
        ProximityTriggerTest::SetUp();
        input = heroine->AddComponent<PlayerInput>();
        brush = Brush("Tile");
        trigger = At("Trigger", kOutside)->AddComponent<ProximityTrigger>();
        trigger->targetBrush = brush;
        trigger->haltPlayer = true;
        trigger->actions = ProbeSequence("Entered");
        trigger->isMultiTrigger = true;
    }
    // Tap input starts in a half-second cooldown of its own.
    static constexpr int kPastStartCooldown = 40;
    PlayerInput* input = nullptr;
    NavBrushComponent* brush = nullptr;
    ProximityTrigger* trigger = nullptr;
};

TEST_F(HaltTest, FiringByPollingHaltsTheHeroine) {
    eng::LogCapture quiet;
    // Lets the cooldown from the start run out. Otherwise the last check would pass even if the
    // trigger had halted nobody.
    Frames(kPastStartCooldown);
    EXPECT_FALSE(input->IsInCooldownPeriod());
    walker->standingOn = brush;
    Frames();
    EXPECT_EQ(Entered(), 1);
    EXPECT_TRUE(input->IsInCooldownPeriod());
}

// The same trigger with haltPlayer set, but fired by direct calls. The sequence runs both times
// and the cooldown stays off, so halting belongs to the polled arrival and not to firing as such.
TEST_F(HaltTest, FiringFromLevelDataHaltsNobody) {
    eng::LogCapture quiet;
    Frames(kPastStartCooldown);
    trigger->DoTrigger();
    trigger->DoTrigger();
    EXPECT_EQ(Entered(), 2);
    EXPECT_FALSE(input->IsInCooldownPeriod());
}

TEST_F(HaltTest, AVolumeTriggerWithoutTargetBrushHaltsNobody) {
    eng::LogCapture quiet;
    // haltPlayer stays set but there is no brush to arrive on. The collider is added before the
    // first frame, so the trigger finds a volume to test when it starts.
    trigger->targetBrush = nullptr;
    trigger->gameObject()->AddComponent<eng::BoxCollider>();
    Frames(kPastStartCooldown);
    // The trigger moves to the heroine instead of the other way round; for the poll this is an
    // entry all the same.
    trigger->transform()->SetPosition(heroine->transform()->position());
    Frames();
    EXPECT_EQ(Entered(), 1);
    EXPECT_FALSE(input->IsInCooldownPeriod());
}

TEST_F(ProximityTriggerTest, AlternatorRunsTheChosenSequence) {
    a = At("A", kOutside);
    auto* alternator = Volume("Alt")->AddComponent<AlternatorTrigger>();
    alternator->testObjects = {a->transform()};
    alternator->actions_A = ProbeSequence("RanA");
    alternator->actions_B = ProbeSequence("RanB");
    alternator->isMultiTrigger = true;
    alternator->DoTrigger();
    // The choice holds until it is changed, so both later firings run B: one run of A and two of
    // B.
    alternator->Use_B();
    alternator->DoTrigger();
    alternator->DoTrigger();
    EXPECT_EQ(BlockProbe::CallsOf("RanA"), 1);
    EXPECT_EQ(BlockProbe::CallsOf("RanB"), 2);
}

// Three firings overlap while all of them are still waiting. If a new firing restarted or replaced
// the one before, A would be marked less than twice.
TEST_F(ProximityTriggerTest, EveryAlternatorFiringRunsToItsEndBesideTheEarlierOnes) {
    // Each sequence waits half a second, then marks its probe.
    auto waitThenMark = [](const std::string& probe) {
        ActionSequence sequence = ProbeSequence(probe);
        TriggerAction wait;
        wait.type = TriggerAction::Type::Wait;
        wait.waitTime = 0.5f;
        // The wait goes in front of the mark, so a count of 0 means that the sequence has started
        // but not finished.
        sequence.actions.insert(sequence.actions.begin(), wait);
        return sequence;
    };
    a = At("A", kOutside);
    auto* alternator = Volume("Alt")->AddComponent<AlternatorTrigger>();
    alternator->testObjects = {a->transform()};
    alternator->actions_A = waitThenMark("RanA");
    alternator->actions_B = waitThenMark("RanB");
    alternator->isMultiTrigger = true;
    Frames();
    alternator->DoTrigger();
    alternator->DoTrigger();
    // Switching to B affects later firings alone; the two A sequences already under way keep their
    // own steps.
    alternator->Use_B();
    alternator->DoTrigger();
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("RanA"), 0) << "still waiting";
    Frames(40);
    EXPECT_EQ(BlockProbe::CallsOf("RanA"), 2);
    EXPECT_EQ(BlockProbe::CallsOf("RanB"), 1);
}

} // namespace
