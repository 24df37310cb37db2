/*
 * Checks the trigger components one kind at a time: when each fires, whether it re-arms and how a
 * failing action sequence is reported. A typical test builds objects through the fixture, gives
 * them probe sequences under a label, and then either calls DoTrigger or moves something and runs
 * frames so that polling finds it. BlockProbe's call counts per label show which sequences ran.
 * Components have to be wired before the frames that are meant to see them, and several tests run
 * extra frames to catch a repeated firing. Cases that differ only in data are parameterized.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TriggerFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/triggers/ComponentEnabler.h"
#include "game/triggers/CompoundTrigger.h"
#include "game/triggers/DistanceSwitch.h"
#include "game/triggers/MultiTrigger.h"
#include "game/triggers/ObjectProximityTrigger.h"
#include "game/triggers/PlayerTrigger.h"
#include "game/fx/PressureSwitchMatSwap.h"
#include "game/triggers/ProximityTrigger.h"
#include "game/triggers/RotatableAtMaxTrigger.h"
#include "game/triggers/StartupSequence.h"
#include "game/triggers/TouchTrigger.h"
#include "game/triggers/TriggerObjectActive.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/touch/GameTouch.h"

using eng::GameObject;
using eng::Vector3;

namespace {

using TriggerKinds = TriggerFixture;

// Counts messages, not occurrences: each comparison adds 0 or 1, so a message holding the text
// twice still counts once.
int ErrorsContaining(const eng::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& m : log.Messages(eng::LogLevel::Error)) n += m.find(text) != std::string::npos;
    return n;
}

// The result points into the caller's vector, so that vector must outlive it; a temporary passed
// here would leave the pointer dangling. Null means that no error matched.
const eng::LogEntry* FirstErrorContaining(const std::vector<eng::LogEntry>& entries, const std::string& text) {
    for (const eng::LogEntry& e : entries)
        if (e.level == eng::LogLevel::Error && e.message.find(text) != std::string::npos) return &e;
    return nullptr;
}

// ---- guarded starts ----

TEST_F(TriggerKinds, AThrowingStartIsLoggedWithThePrefixAndStillCountsAsFired) {
    auto* trigger = Volume("Gate")->AddComponent<ProximityTrigger>();
    trigger->actions = ProbeSequence("Thrower", "Throw");
    trigger->testObjects = {heroine->transform()};
    // Puts her at the centre of the gate's unit box, so polling fires the trigger without a
    // DoTrigger call.
    heroine->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    eng::LogCapture log;
    // One frame would be enough to fire. The others would log the exception again if a failed
    // start left the trigger unfired.
    Frames(3);
    // Kept in a named variable because the entry found next is a pointer into it.
    const std::vector<eng::LogEntry> entries = log.Entries();
    const eng::LogEntry* e = FirstErrorContaining(entries, "Trigger Gate Coroutine threw exception probe failed");
    // Asserted, not just expected, since the next line dereferences the entry.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->context, trigger->gameObject());
    EXPECT_EQ(ErrorsContaining(log, "Coroutine threw exception"), 1) << "a one-shot trigger fires once";
    EXPECT_TRUE(trigger->triggered());
}

TEST_F(TriggerKinds, GuardedStartsUseThePrefixOfTheirKind) {
    auto* multi = GameObject::Create("Combo")->AddComponent<MultiTrigger>();
    auto* part = Volume("Part")->AddComponent<ProximityTrigger>();
    part->testObjects = {heroine->transform()};
    // The multi trigger has only this part to wait for, so firing the part by hand completes it,
    // and the frames that follow let it notice.
    multi->triggers = {part};
    multi->actions = ProbeSequence("Thrower", "Throw");
    auto* sw = GameObject::Create("Switch")->AddComponent<DistanceSwitch>();
    // Forcing the switch on selects the on-sequence without the need for targets or a proximity
    // trigger.
    sw->forceOn = true;
    sw->onActions = ProbeSequence("Thrower", "Throw");
    eng::LogCapture log;
    part->DoTrigger();
    Frames(3);
    sw->DoTrigger();
    // The prefix carries the kind and the object's name: a MultiTrigger reports as "Trigger
    // Combo", while the switch reports as "DistanceSwitch Switch".
    EXPECT_EQ(ErrorsContaining(log, "Trigger Combo Coroutine threw exception probe failed"), 1);
    EXPECT_EQ(ErrorsContaining(log, "DistanceSwitch Switch Coroutine threw exception probe failed"), 1);
    EXPECT_TRUE(multi->triggered());
}

TEST_F(TriggerKinds, UnguardedStartsLeaveTheFailureToTheScheduler) {
    auto* trigger = Volume("Pad")->AddComponent<PlayerTrigger>();
    trigger->actions = ProbeSequence("Thrower", "Throw");
    trigger->player = heroine->transform();
    heroine->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    eng::LogCapture log;
    Frames();
    EXPECT_TRUE(trigger->isTriggered());
    // The two counts belong together: the failure is still logged once, but without the wording
    // that a guarded start puts in front of it.
    EXPECT_EQ(ErrorsContaining(log, "Coroutine threw exception"), 0);
    EXPECT_EQ(ErrorsContaining(log, "probe failed"), 1);
}

// ---- compound triggers ----

struct CompoundCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of characters gtest accepts.
    const char* name;
    CompoundTrigger::Operation operation;
    std::vector<bool> listed; // which listed triggers have fired
    // Gives both the expected number of runs, 1 or 0, and the expected triggered state.
    bool fires;
};

class CompoundCases : public TriggerFixture, public ::testing::WithParamInterface<CompoundCase> {};

// Builds one proximity trigger per entry in the case and fires just the marked ones. With {false,
// true}, Part0 stays unfired and Part1 fires, so Or runs its actions once; And would need both
// entries true.
TEST_P(CompoundCases, Combines) {
    const CompoundCase& c = GetParam();
    auto* compound = GameObject::Create("Compound")->AddComponent<CompoundTrigger>();
    compound->operation = c.operation;
    compound->actions = ProbeSequence("Fired");
    for (size_t i = 0; i < c.listed.size(); ++i) {
        auto* part = GameObject::Create("Part" + std::to_string(i))->AddComponent<ProximityTrigger>();
        part->testObjects = {heroine->transform()};
        // Nobody stands on this brush at x = 50, so polling cannot fire the part and its state
        // depends on the DoTrigger call alone.
        part->targetBrush = Brush("Nowhere" + std::to_string(i), {50.0f, 0.0f, 0.0f});
        if (c.listed[i]) part->DoTrigger();
        compound->triggers.emplace_back(part);
    }
    // The second frame would expose a compound that runs its actions again while its combination
    // stays true.
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), c.fires ? 1 : 0);
    EXPECT_EQ(compound->triggered(), c.fires);
}

// The two empty lists give opposite results: Or finds no fired trigger, while And finds no unfired
// one. The value 7 is paired with a fired part, so the absence of a run comes from the operation
// and not from the list.
INSTANTIATE_TEST_SUITE_P(
    Operations, CompoundCases,
    ::testing::Values(CompoundCase{"OrOverNothing", CompoundTrigger::Operation::Or, {}, false},
                      CompoundCase{"OrWithOne", CompoundTrigger::Operation::Or, {false, true}, true},
                      CompoundCase{"OrWithNone", CompoundTrigger::Operation::Or, {false, false}, false},
                      CompoundCase{"AndWithAll", CompoundTrigger::Operation::And, {true, true}, true},
                      CompoundCase{"AndMissingOne", CompoundTrigger::Operation::And, {true, false}, false},
                      // Nothing listed leaves the combination true.
                      CompoundCase{"AndOverNothing", CompoundTrigger::Operation::And, {}, true},
                      CompoundCase{"UnknownOperation", static_cast<CompoundTrigger::Operation>(7), {true}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerKinds, AMultiCompoundRearmsWhenTheCombinationTurnsFalseWithoutExitActions) {
    auto* part = GameObject::Create("Part")->AddComponent<ProximityTrigger>();
    part->testObjects = {heroine->transform()};
    part->targetBrush = Brush("Nowhere", {50.0f, 0.0f, 0.0f});
    auto* compound = GameObject::Create("Compound")->AddComponent<CompoundTrigger>();
    compound->operation = CompoundTrigger::Operation::Or;
    compound->isMultiTrigger = true;
    compound->triggers = {part};
    compound->actions = ProbeSequence("Fired");
    compound->exitActions = ProbeSequence("Exited");
    part->DoTrigger();
    Frames();
    // Taking the part back turns Or over one trigger false, which has to clear the compound's
    // fired state before it can run a second time.
    part->UnTrigger();
    Frames();
    EXPECT_FALSE(compound->triggered());
    part->DoTrigger();
    Frames();
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 2);
    // The exit sequence is assigned and the combination did turn false, so a count of zero shows
    // that re-arming does not run it.
    EXPECT_EQ(BlockProbe::CallsOf("Exited"), 0);
}

// ---- multi triggers ----

TEST_F(TriggerKinds, AMultiTriggerFiresOnceWhenAllAreTriggeredAndNeverOverNothing) {
    // Lives through the same frames as the other trigger, so a check that treats an empty list as
    // "all triggered" would fire it.
    auto* empty = GameObject::Create("Empty")->AddComponent<MultiTrigger>();
    empty->actions = ProbeSequence("EmptyFired");
    auto* multi = GameObject::Create("Multi")->AddComponent<MultiTrigger>();
    multi->actions = ProbeSequence("Fired");
    std::vector<ProximityTrigger*> parts;
    for (int i = 0; i < 2; ++i) {
        auto* part = GameObject::Create("Part" + std::to_string(i))->AddComponent<ProximityTrigger>();
        // The brush keeps polling from firing a part, so the test alone decides when each one
        // counts as triggered.
        part->targetBrush = Brush("Nowhere" + std::to_string(i), {50.0f, 0.0f, 0.0f});
        part->testObjects = {heroine->transform()};
        parts.push_back(part);
        multi->triggers.emplace_back(part);
    }
    parts[0]->DoTrigger();
    // With one of two parts fired, a frame must pass without a run.
    Frames();
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 0);
    parts[1]->DoTrigger();
    // Two direct checks and then two polled frames all see both parts fired, yet only the first
    // may start the actions.
    multi->CheckNow();
    multi->CheckNow();
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1);
    // Both parts go back and fire again with frames in between. A re-arming trigger would reach
    // two runs here.
    for (ProximityTrigger* part : parts) part->UnTrigger();
    Frames();
    for (ProximityTrigger* part : parts) part->DoTrigger();
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1) << "it never re-arms";
    EXPECT_EQ(BlockProbe::CallsOf("EmptyFired"), 0);
}

// ---- rotation limit ----

TEST_F(TriggerKinds, TheRotationTriggerFiresOnceJustInsideTheToleranceOfTheMaximum) {
    eng::LogCapture quiet;
    auto* piece = GameObject::Create("Dial")->AddComponent<Rotatable>();
    piece->maxRotation = 0.0f;
    piece->SetCurrentAngle(0.2f); // exactly the tolerance: not there yet
    auto* trigger = GameObject::Create("AtMax")->AddComponent<RotatableAtMaxTrigger>();
    trigger->rot = piece;
    trigger->actions = ProbeSequence("Fired");
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 0);
    // The angle is 0.19 from the maximum of 0, just under the tolerance of 0.2. Being negative, it
    // also shows that the size of the difference counts and not its sign.
    piece->SetCurrentAngle(-0.19f);
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1);
    // Turning far away and then back to exactly the maximum would give a second run if leaving the
    // limit re-armed the trigger.
    piece->SetCurrentAngle(40.0f);
    Frames();
    piece->SetCurrentAngle(0.0f);
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1) << "one-shot";
}

// ---- player triggers ----

TEST_F(TriggerKinds, APlayerTriggerWithoutColliderLogsOnceAndStaysInert) {
    // She stands right at the pad's position, so it is the lack of a collider that keeps the
    // trigger from firing.
    heroine->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    auto* trigger = GameObject::Create("Pad")->AddComponent<PlayerTrigger>();
    trigger->actions = ProbeSequence("Fired");
    eng::LogCapture log;
    // Three frames with one message expected: the complaint must not repeat with every poll.
    Frames(3);
    EXPECT_EQ(ErrorsContaining(log, "PlayerTrigger has no collider to test against."), 1);
    EXPECT_FALSE(trigger->isTriggered());
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 0);
}

TEST_F(TriggerKinds, APlayerTriggerTakesTheHeroineAndEntitiesAndRearmsWhenMulti) {
    auto* trigger = Volume("Pad")->AddComponent<PlayerTrigger>();
    trigger->actions = ProbeSequence("Fired");
    trigger->isMultiTrigger = true;
    GameObject* box = At("Box", {9.0f, 0.0f, 0.0f});
    Frames();
    // The test did not assign a player; the trigger has picked up the scene's heroine by itself
    // during the first frame.
    EXPECT_EQ(trigger->player.get(), heroine->transform());
    trigger->triggeringEntities = {box->transform()};
    // The unit box reaches 0.5 from its centre, so x = 0.5 lies exactly on its face.
    heroine->transform()->SetPosition({0.5f, 0.0f, 0.0f}); // on the face
    box->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    Frames(2);
    // The heroine and the box arrive together and still cause a single run.
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1);
    heroine->transform()->SetPosition({9.0f, 0.0f, 0.0f});
    // One occupant leaves and the other stays. The trigger must hold until the last one is out, or
    // the box would fire it again.
    Frames();
    EXPECT_TRUE(trigger->isTriggered()) << "the box is still inside";
    box->transform()->SetPosition({9.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_FALSE(trigger->isTriggered());
    // The volume was empty for a frame, so this entry counts as new and brings the total to 2.
    box->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 2);
}

// ---- object activation ----

struct ActiveCase {
    const char* name;
    // Adds a navigation brush below the switched object.
    bool withBrush;
    bool startActive;
    // The state expected of the scan flag after Activate and again after DeActivate.
    bool rescans;
};

class ObjectActiveCases : public TriggerFixture, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(ObjectActiveCases, AsksForARescanOnlyWhenItHeldBrushesAtStart) {
    const ActiveCase& c = GetParam();
    eng::LogCapture quiet;
    GameObject* piece = GameObject::Create("Piece");
    if (c.withBrush) {
        NavBrushComponent* brush = Brush("Tile");
        brush->transform()->SetParent(piece->transform(), false);
    }
    auto* activator = GameObject::Create("Activator")->AddComponent<TriggerObjectActive>();
    activator->affectedObject = piece;
    activator->startActive = c.startActive;
    // The initial state is applied when the component starts, so frames must run before it can be
    // checked.
    Frames(2);
    EXPECT_EQ(piece->activeSelf(), c.startActive);
    // Clears any request left from the start, so the flag read below can only come from Activate.
    // The same reset comes before DeActivate.
    nav->_scanWhenReady = false;
    activator->Activate();
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(nav->_scanWhenReady, c.rescans);
    nav->_scanWhenReady = false;
    activator->DeActivate();
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(nav->_scanWhenReady, c.rescans);
}

// The hidden row is the less obvious one: the object does hold a brush, but it starts inactive,
// and neither switching it on nor off asks for a rescan.
INSTANTIATE_TEST_SUITE_P(Starts, ObjectActiveCases,
                         ::testing::Values(ActiveCase{"BrushesShown", true, true, true},
                                           ActiveCase{"BrushesHidden", true, false, false},
                                           ActiveCase{"NoBrushes", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerKinds, ObjectActiveDefaultsToItsOwnObject) {
    auto* activator = GameObject::Create("Self")->AddComponent<TriggerObjectActive>();
    activator->startActive = false;
    Frames();
    // The affected object was left unset, so the start has filled in the activator's own object
    // and then hidden it.
    EXPECT_EQ(activator->affectedObject.get(), activator->gameObject());
    EXPECT_FALSE(activator->gameObject()->activeSelf());
    // The activator is inactive itself at this point, so the direct call has to work without
    // relying on frames to reach it.
    activator->DoTrigger();
    EXPECT_TRUE(activator->gameObject()->activeSelf());
}

// ---- distance switch ----

struct DistanceCase {
    const char* name;
    // Distance between the two targets, laid out along z only: 0.25 puts them at z = 3 and z =
    // 3.25.
    float apart;
    bool forceOn;
    // Expected runs of the on and off sequences; in each row exactly one of them is 1.
    int on, off;
};

class DistanceCases : public TriggerFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceCases, ChoosesOnOrOff) {
    const DistanceCase& c = GetParam();
    auto* sw = GameObject::Create("Switch")->AddComponent<DistanceSwitch>();
    sw->targetA = At("A", {1.0f, 2.0f, 3.0f})->transform();
    sw->targetB = At("B", {1.0f, 2.0f, 3.0f + c.apart})->transform();
    sw->forceOn = c.forceOn;
    sw->distanceTheshold = 0.25f; // exact in binary, as is the distance
    sw->onActions = ProbeSequence("On");
    sw->offActions = ProbeSequence("Off");
    // The choice is made within the call, so no frame is needed before the counts are read.
    sw->DoTrigger();
    EXPECT_EQ(BlockProbe::CallsOf("On"), c.on);
    EXPECT_EQ(BlockProbe::CallsOf("Off"), c.off);
}

// A distance equal to the threshold still counts as near, and 0.2501 is already too far. In the
// forced row the targets are 9 apart, far over 0.25, so the on result can only come from the flag.
INSTANTIATE_TEST_SUITE_P(Distances, DistanceCases,
                         ::testing::Values(DistanceCase{"ExactlyAtThreshold", 0.25f, false, 1, 0},
                                           DistanceCase{"JustBeyond", 0.2501f, false, 0, 1},
                                           DistanceCase{"ForcedOnFarApart", 9.0f, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks one switch through its fallbacks. Off runs with no proximity trigger, with an unfired one
// and after it is removed; On runs once, while the part is triggered.
TEST_F(TriggerKinds, ADistanceSwitchWithoutTargetsFollowsItsProximityTrigger) {
    auto* part = GameObject::Create("Part")->AddComponent<ProximityTrigger>();
    part->targetBrush = Brush("Nowhere", {50.0f, 0.0f, 0.0f});
    auto* sw = GameObject::Create("Switch")->AddComponent<DistanceSwitch>();
    sw->onActions = ProbeSequence("On");
    sw->offActions = ProbeSequence("Off");
    sw->DoTrigger(); // nothing to test against
    sw->proximityTrigger = part;
    sw->DoTrigger();
    part->DoTrigger();
    sw->DoTrigger();
    // Forcing on and then off leaves the last call unforced. The totals also show that neither of
    // the two starts a sequence by itself.
    sw->ForceOn();
    sw->ForceOff();
    sw->proximityTrigger = nullptr;
    sw->DoTrigger();
    EXPECT_EQ(BlockProbe::CallsOf("On"), 1);
    EXPECT_EQ(BlockProbe::CallsOf("Off"), 3);
}

// ---- object proximity and the component enabler ----

TEST_F(TriggerKinds, ObjectProximityCountsOnlyStrictlyInsideAndRearmsUnlessOnce) {
    GameObject* mover = At("Mover", {0.5f, 0.0f, 0.0f}); // on a face of the unit box
    auto* trigger = At("Volume", {0.0f, 0.0f, 0.0f})->AddComponent<ObjectProximityTrigger>();
    trigger->triggerObject = mover;
    trigger->actions = ProbeSequence("Fired");
    Frames();
    EXPECT_FALSE(trigger->isTriggered());
    // Within 0.5 of the centre on all three axes, so this point is inside where the face at 0.5
    // was not.
    mover->transform()->SetPosition({0.49f, 0.49f, -0.49f});
    Frames(2);
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 1);
    mover->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_FALSE(trigger->isTriggered());
    mover->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    // Set before the frame that fires the second time, so this firing is the one that must stick
    // when the mover leaves.
    trigger->triggerOnce = true;
    Frames();
    mover->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    Frames();
    EXPECT_EQ(BlockProbe::CallsOf("Fired"), 2);
    EXPECT_TRUE(trigger->isTriggered()) << "a once-only trigger stays triggered";
}

TEST_F(TriggerKinds, ComponentEnablerFollowsAnyListedTrigger) {
    GameObject* mover = At("Mover", {3.0f, 0.0f, 0.0f});
    auto* volume = At("Volume", {0.0f, 0.0f, 0.0f})->AddComponent<ObjectProximityTrigger>();
    volume->triggerObject = mover;
    auto* target = GameObject::Create("Target")->AddComponent<BlockProbe>();
    auto* enabler = GameObject::Create("Enabler")->AddComponent<ComponentEnabler>();
    enabler->target = target;
    Frames();
    // With no listed trigger there is nothing to turn the target on, so the enabler switches it
    // off although no trigger has changed.
    EXPECT_FALSE(target->enabled()) << "an empty list holds it off";
    enabler->someTriggered = {volume};
    mover->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    // Two frames keep the result independent of whether the volume or the enabler updates first
    // within a frame.
    Frames(2);
    EXPECT_TRUE(target->enabled());
    mover->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(target->enabled());
}

// ---- pressure-switch plate ----

TEST_F(TriggerKinds, APlateMarksItsBrushAndShowsTheTriggeredMaterialWhenAsked) {
    eng::LogCapture quiet;
    GameObject* pressureSwitch = Volume("Switch");
    auto* trigger = pressureSwitch->AddComponent<ProximityTrigger>();
    NavBrushComponent* brush = Brush("SwitchTile");
    // The tile and the plate are siblings under the switch, so the swap on the plate has to look
    // beyond its own object to find both the brush and the trigger.
    brush->transform()->SetParent(pressureSwitch->transform(), false);
    GameObject* plate = GameObject::Create("Plate");
    plate->transform()->SetParent(pressureSwitch->transform(), false);
    auto* renderer = plate->AddComponent<eng::MeshRenderer>();
    auto* swap = plate->AddComponent<PressureSwitchMatSwap>();
    // Two separate materials, compared by pointer below, so the test can tell which of them is
    // shown without giving them content.
    swap->originalMat = std::make_shared<eng::Material>();
    swap->alternateMat = std::make_shared<eng::Material>();
    Frames();
    EXPECT_EQ(renderer->sharedMaterial(), swap->originalMat);
    // The position marker did not exist before the start. It has to be there before its name,
    // parent and offset can be read.
    ASSERT_NE(brush->navIndicatorPosition.get(), nullptr);
    EXPECT_EQ(brush->navIndicatorPosition->gameObject()->name(), "navIndicatorPos");
    EXPECT_EQ(brush->navIndicatorPosition->parent(), plate->transform());
    EXPECT_FLOAT_EQ(brush->navIndicatorPosition->localPosition().z, 0.13f);
    EXPECT_TRUE(brush->useNavIndicatorPositionForLocomotion);
    // Changes only what the plate shows; the renderer takes the other material in the next frame
    // while the trigger stays unfired.
    trigger->SetVisuallyTriggered();
    Frames();
    EXPECT_EQ(renderer->sharedMaterial(), swap->alternateMat);
    EXPECT_FALSE(trigger->triggered()) << "showing is not firing";
}

// ---- touch and start-up ----

TEST_F(TriggerKinds, TouchTriggersRunOnceUnlessRepeatable) {
    auto* once = GameObject::Create("Once")->AddComponent<TouchTrigger>();
    once->actions = ProbeSequence("OnceRan");
    auto* again = GameObject::Create("Again")->AddComponent<TouchTrigger>();
    again->actions = ProbeSequence("AgainRan");
    again->repeatable = true;
    GameTouch touch(1);
    for (int i = 0; i < 3; ++i) {
        once->OnTouchEnded(touch);
        again->OnTouchEnded(touch);
    }
    EXPECT_EQ(BlockProbe::CallsOf("OnceRan"), 1);
    EXPECT_EQ(BlockProbe::CallsOf("AgainRan"), 3);
    // The one-shot trigger keeps its flag after the first of three touches and ignores the rest.
    // The repeatable one leaves the flag clear, so each touch runs it.
    EXPECT_TRUE(once->triggered);
    EXPECT_FALSE(again->triggered);
}

TEST_F(TriggerKinds, AStartupSequenceRunsOnceWhenTheSceneStarts) {
    auto* startup = GameObject::Create("Intro")->AddComponent<StartupSequence>();
    startup->sequence = ProbeSequence("Ran");
    // Assigning the sequence must not run it; the start during the first frame does, and the two
    // later frames must not repeat it.
    EXPECT_EQ(BlockProbe::CallsOf("Ran"), 0);
    Frames(3);
    EXPECT_EQ(BlockProbe::CallsOf("Ran"), 1);
}

} // namespace
