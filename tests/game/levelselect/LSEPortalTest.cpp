// The expansion hub over preset catalogue states, the portal taps, the
// constellation lines' fade and the rotator-gated portal.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "SequenceProbe.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/levels/LevelManager.h"
#include "game/levelselect/LSEPortal.h"
#include "game/levelselect/LSEPortalManager.h"
#include "game/levelselect/LSPortal.h"
#include "game/levelselect/LevelUnlockLogic.h"
#include "game/loaders/TriggerLoadScene.h"
#include "game/movers/AutoInterp.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"
#include "game/triggers/DistanceSwitch.h"

using eng::GameObject;

namespace {

// The array sizes and loops follow the manager's own count, but the flag tables below are written
// out for eight portals. With a smaller count they no longer compile, and with a larger one kAll
// would end in false entries.
constexpr int kPortals = LSEPortalManager::kPortalCount;

// Turns a portal index into its level by stepping through the enum from Volcano, so the expansion
// levels must stay consecutive there. The tests rely on index 0 being Volcano, 4 being Crush and 7
// being Rebuild.
LevelName PortalLevel(int i) { return static_cast<LevelName>(static_cast<int>(LevelName::Volcano) + i); }

// Handles to one portal's scene objects, kept so that a test can look at them after the manager
// has acted. The pointers are set in SetUp and stay null until then.
struct Portal {
    LSEPortal* portal = nullptr;
    GameObject* button = nullptr;
    AutoInterp* artifact = nullptr;
    Counted appear;
    SequenceProbe* probe = nullptr; // the target of the portal's own action lists
};

// The hub with its eight portals, each leading to its level through a loader.
class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is changed first so that everything created below belongs to a new one. If the
        // change fails, the fatal assertion also keeps the test body from running on null
        // pointers.
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelectExpansion", [](eng::Scene&) { return true; }));
        // This flag is static and outlives a test. The start-up request test leaves it set, so
        // without this reset a later test would find a request it never made.
        LevelUnlockLogic::doNormalToWorldSelectSequence = false;
        GameObject::Create("GameScene")->AddComponent<GameScene>();
        manager = GameObject::Create("Hub")->AddComponent<LSEPortalManager>();
        startup = CountingSequence("world select start-up");
        revealFinale = CountingSequence("reveal finale");
        finaleNow = CountingSequence("finale now");
        manager->worldSelectStartup = startup.sequence;
        manager->revealFinaleSequence = revealFinale.sequence;
        manager->showFinaleImmediateSequence = finaleNow.sequence;
        artifactSwitch = GameObject::Create("Artifact switch")->AddComponent<DistanceSwitch>();
        manager->waitForArtifactSequenceSwitch = artifactSwitch;
        constellation = GameObject::Create("Constellation");
        manager->constellation = constellation;
        for (int i = 0; i < kPortals; ++i) {
            const std::string name = LevelManager::Instance().GetLevelName(PortalLevel(i));
            Portal& p = portals[static_cast<size_t>(i)];
            GameObject* go = GameObject::Create("Portal " + name);
            go->AddComponent<TriggerLoadScene>()->sceneName = LevelManager::Instance().GetSceneName(PortalLevel(i));
            p.portal = go->AddComponent<LSEPortal>();
            p.probe = go->AddComponent<SequenceProbe>();
            p.button = GameObject::Create(name + " button");
            p.artifact = GameObject::Create(name + " artifact")->AddComponent<AutoInterp>();
            p.appear = CountingSequence(name + " artifact appears");
            p.portal->button_GO = p.button;
            p.portal->artifactInterp = p.artifact;
            p.portal->artifact_Appear_Sequence = p.appear.sequence;
            p.portal->lsePortalManager = manager;
            // Portals are listed in enum order, so an index means the same thing in this list, in
            // the portals array and in manager->newArtifact.
            manager->lsePortalList.emplace_back(p.portal);
        }
    }

    // Completes the given portals' levels; the artefact counts as shown unless `fresh`.
    static void Complete(std::initializer_list<int> indices, int fresh = -1) {
        // The default of -1 matches no index, so each level is then marked both completed and
        // shown. Complete({0, 1, 2, 3, 4, 5, 6}, 4) completes seven levels and leaves only Crush,
        // index 4, with its unlock still to be shown.
        for (int i : indices) {
            LevelManager::Instance().SetLevelCompleted(PortalLevel(i));
            if (i != fresh) LevelManager::Instance().SetHasShownLevelUnlock(PortalLevel(i));
        }
    }

    std::array<bool, kPortals> Buttons() const {
        std::array<bool, kPortals> shown{};
        for (int i = 0; i < kPortals; ++i) shown[static_cast<size_t>(i)] = portals[static_cast<size_t>(i)].button->activeSelf();
        return shown;
    }

    // An artefact counts as shown only at an interpolation of exactly 1, so one that is still part
    // way reads as hidden.
    std::array<bool, kPortals> Artifacts() const {
        std::array<bool, kPortals> shown{};
        for (int i = 0; i < kPortals; ++i)
            shown[static_cast<size_t>(i)] = portals[static_cast<size_t>(i)].artifact->interpAmount == 1.0f;
        return shown;
    }

    LSEPortalManager* manager = nullptr;
    Counted startup, revealFinale, finaleNow;
    DistanceSwitch* artifactSwitch = nullptr;
    GameObject* constellation = nullptr;
    std::array<Portal, kPortals> portals;
};

using Flags = std::array<bool, kPortals>;
constexpr Flags kNone{};
constexpr Flags kFirst{true, false, false, false, false, false, false, false};
constexpr Flags kFirstSeven{true, true, true, true, true, true, true, false};
constexpr Flags kAll{true, true, true, true, true, true, true, true};

// With nothing completed the first button must still be there, or the player would have no way
// into the expansion.
TEST_F(HubTest, AFreshHubShowsOnlyTheFirstButtonAndHidesTheConstellation) {
    manager->Start();
    EXPECT_EQ(Buttons(), kFirst);
    EXPECT_EQ(Artifacts(), kNone);
    EXPECT_EQ(manager->newArtifact, -1);
    EXPECT_FALSE(constellation->activeSelf());
    // Nothing in this test marks the Volcano unlock, so Start must have recorded it. The next test
    // depends on the same step.
    EXPECT_TRUE(LevelManager::Instance().HasShownLevelUnlock(LevelName::Volcano));
    EXPECT_EQ(finaleNow.runs(), 0);
    EXPECT_EQ(startup.runs(), 0);
}

// Index 0 is completed but left unshown, the setup that makes Crush a new artefact in the next
// test. Volcano differs because Start marks it first. Its completion opens indices 1 to 6
// together, while Rebuild at 7 stays closed.
TEST_F(HubTest, FirstArrivalAfterVolcanoShowsItsArtifactAtOnceAndTheNextSixButtons) {
    Complete({0}, 0);
    LevelManager::SetLastPlayedLevel(LevelName::Volcano);
    manager->Start();
    EXPECT_EQ(manager->newArtifact, -1) << "Volcano's unlock is marked shown before the refresh";
    EXPECT_FALSE(artifactSwitch->forceOn);
    EXPECT_EQ(Buttons(), kFirstSeven);
    EXPECT_EQ(Artifacts(), kFirst);
    EXPECT_TRUE(constellation->activeSelf());
    EXPECT_EQ(finaleNow.runs(), 0);
}

// Follows the two-step reveal: Start only picks the artefact and the phase, and the sequences run
// when the two Do methods are called in turn.
TEST_F(HubTest, ANewCrushArtifactIsRevealedAndThenTheFinale) {
    Complete({0, 1, 2, 3, 4, 5, 6}, 4);
    LevelManager::SetLastPlayedLevel(LevelName::Crush);
    manager->Start();
    EXPECT_EQ(manager->newArtifact, 4);
    EXPECT_EQ(manager->newPhase, LSEPortalManager::kRevealFinalePhase);
    EXPECT_TRUE(artifactSwitch->forceOn);
    // Two slots are off for different reasons: index 4 is held back until its own appearance
    // sequence, and index 7 is not completed.
    EXPECT_EQ(Artifacts(), (Flags{true, true, true, true, false, true, true, false}));
    EXPECT_EQ(finaleNow.runs(), 0);

    // The first call plays the artefact's appearance and must not start the finale. The second
    // records the unlock as shown and then runs the finale reveal.
    manager->DoNewArtifactSequence();
    EXPECT_EQ(portals[4].appear.runs(), 1);
    EXPECT_EQ(revealFinale.runs(), 0);
    manager->DoRevealButtonSequence();
    EXPECT_TRUE(LevelManager::Instance().HasShownLevelUnlock(LevelName::Crush));
    EXPECT_EQ(revealFinale.runs(), 1);
}

// Here the finale comes during Start through the immediate sequence, so no reveal phase is left
// over and newPhase stays -1. The later button step still has to record Rebuild as shown, but must
// not play the finale a second time.
TEST_F(HubTest, CompletingRebuildShowsTheFinaleAtOnce) {
    Complete({0, 1, 2, 3, 4, 5, 6, 7}, 7);
    LevelManager::SetLastPlayedLevel(LevelName::Rebuild);
    manager->Start();
    EXPECT_EQ(manager->newArtifact, 7);
    EXPECT_TRUE(artifactSwitch->forceOn);
    EXPECT_EQ(manager->newPhase, -1);
    EXPECT_EQ(finaleNow.runs(), 1);
    // Rebuild's artefact is the new one, so it is held back although its level is completed.
    EXPECT_EQ(Artifacts(), kFirstSeven);
    manager->DoRevealButtonSequence();
    EXPECT_TRUE(LevelManager::Instance().HasShownLevelUnlock(LevelName::Rebuild));
    EXPECT_EQ(revealFinale.runs(), 0);
}

// Intro is completed, last played and not yet shown, yet it belongs to no portal. With newArtifact
// at -1 both sequence steps must do nothing, since -1 is no valid index into the portal list.
TEST_F(HubTest, AnUnrelatedLastLevelBringsNoNewArtifact) {
    Complete({0, 1});
    LevelManager::Instance().SetLevelCompleted(LevelName::Intro);
    LevelManager::SetLastPlayedLevel(LevelName::Intro);
    manager->Start();
    EXPECT_EQ(manager->newArtifact, -1);
    EXPECT_FALSE(artifactSwitch->forceOn);
    manager->DoNewArtifactSequence();
    manager->DoRevealButtonSequence();
    for (const Portal& p : portals) EXPECT_EQ(p.appear.runs(), 0);
    EXPECT_EQ(revealFinale.runs(), 0);
}

TEST_F(HubTest, DebugModeShowsEveryButtonAndArtifactAndTheFinale) {
    manager->Start();
    manager->ActivateDebugMode();
    EXPECT_EQ(Buttons(), kAll);
    EXPECT_EQ(Artifacts(), kAll);
    EXPECT_EQ(manager->newArtifact, -1);
    EXPECT_EQ(finaleNow.runs(), 1);
    // Leaving debug mode goes back to what the catalogue says. That the first button alone remains
    // proves debug mode completed no levels there.
    manager->DeActivateDebugMode();
    EXPECT_EQ(Buttons(), kFirst);
    EXPECT_EQ(Artifacts(), kNone);
}

// The hub reads the request but does not clear it, unlike the tower, whose arrival resets the same
// flag.
TEST_F(HubTest, TheWorldSelectRequestStartsTheStartupAndStaysSet) {
    LevelUnlockLogic::doNormalToWorldSelectSequence = true;
    manager->Start();
    EXPECT_EQ(startup.runs(), 1);
    EXPECT_TRUE(LevelUnlockLogic::doNormalToWorldSelectSequence);
}

// ---- taps ----

TEST_F(HubTest, FirstTapActivatesSecondEntersAndAnotherPortalTakesOver) {
    int disabled = 0;
    // Only entering a portal sends DisableInput, so this count separates a tap that activates from
    // one that enters.
    GameScene::instance()->GetEventHandler(SceneEvent::DisableInput)->EventReceived += SceneEventHandler::EventHandler(&disabled, [&] { ++disabled; });
    Portal& a = portals[0];
    Portal& b = portals[1];
    // The three lists hold one, two and three steps, so the running total tells which list ran: 1
    // after activation, 3 after entering, 6 after deactivation.
    a.portal->portal_Activation_Actions.actions.push_back(ProbeStep(a.probe->gameObject(), "Mark"));
    a.portal->portal_Enter_Actions.actions = {ProbeStep(a.probe->gameObject(), "Mark"), ProbeStep(a.probe->gameObject(), "Mark")};
    a.portal->portal_Deactivation_Actions.actions = {ProbeStep(a.probe->gameObject(), "Mark"), ProbeStep(a.probe->gameObject(), "Mark"),
                                                     ProbeStep(a.probe->gameObject(), "Mark")};

    a.portal->Touched();
    EXPECT_TRUE(a.portal->isActivated);
    EXPECT_EQ(a.probe->runs, 1);
    EXPECT_EQ(disabled, 0);

    a.portal->Touched();
    EXPECT_EQ(a.probe->runs, 3) << "the enter actions ran";
    EXPECT_EQ(disabled, 1);

    b.portal->Touched();
    EXPECT_TRUE(b.portal->isActivated);
    EXPECT_FALSE(a.portal->isActivated);
    EXPECT_EQ(a.probe->runs, 6) << "the deactivation actions ran once";
    // This second tap enters portal b. Portal a is already inactive, so its three deactivation
    // steps must not bring the total to 9.
    b.portal->Touched();
    EXPECT_EQ(a.probe->runs, 6) << "an inactive portal is not deactivated again";
}

TEST_F(HubTest, AThrowingEnterIsLoggedAndTheOtherPortalsAreStillDeactivated) {
    Portal& a = portals[2];
    Portal& b = portals[3];
    b.portal->Touched();
    ASSERT_TRUE(b.portal->isActivated);
    // Set by hand because a first tap on this portal would have deactivated b. The next tap
    // therefore goes straight to the enter actions while b is still active.
    a.portal->isActivated = true;
    a.portal->portal_Enter_Actions.actions.push_back(ProbeStep(a.probe->gameObject(), "Throw"));
    eng::LogCapture log;
    a.portal->Touched();
    // The message carries the object's name, which SetUp built from "Portal " and the level name
    // of index 2.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "LSEPortal Portal Thief Coroutine threw exception probe failed"));
    EXPECT_FALSE(b.portal->isActivated);
}

// ---- the constellation lines ----

TEST_F(HubTest, LineAlphaFollowsTheInterpAfterTheFrame) {
    auto shared = std::make_shared<eng::Material>();
    auto* line = GameObject::Create("Line")->AddComponent<MaterialInstantiator>();
    line->materialToSearchFor = shared;
    // The test calls Awake itself, since the material instance must exist before the manager can
    // write a colour to it.
    line->Awake();
    ASSERT_NE(line->instantiatedMaterial(), nullptr);
    manager->phase3Lines.emplace_back(line);
    manager->phase3Interp = GameObject::Create("Lines fade")->AddComponent<AutoInterp>();
    manager->phase3Interp->interpAmount = 0.25f;
    manager->LateUpdate();
    const eng::Color c = line->instantiatedMaterial()->GetColor("_Color");
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    // Only the alpha follows the interpolation; red keeps its value of 1.
    EXPECT_FLOAT_EQ(c.r, 1.0f);
}

// ---- the rotator-gated portal ----

struct GateCase {
    float angle;
    bool visible;
};

class LSPortalTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(LSPortalTest, ShowsOnlyWithinTheRangeOfItsAngle) {
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelect", [](eng::Scene&) { return true; }));
    auto* rotator = GameObject::Create("Tower")->AddComponent<Rotatable>();
    // The limit is raised before the angle is set so that 270 degrees is within reach. The
    // assertion below confirms the rotator took the angle, as otherwise the case would test a
    // different one.
    rotator->maxRotation = 360.0f;
    rotator->SetCurrentAngle(GetParam().angle);
    ASSERT_FLOAT_EQ(rotator->currentAngle(), GetParam().angle);
    auto* gate = GameObject::Create("Gate")->AddComponent<LSPortal>();
    gate->sourceRotator = rotator;
    gate->visibleAngle = 90.0f;
    gate->Update();
    // A hidden gate is moved 200 units up rather than switched off, and a visible one sits at the
    // local origin.
    const eng::Vector3 expected = GetParam().visible ? eng::Vector3(0.0f) : eng::Vector3(0.0f, 200.0f, 0.0f);
    EXPECT_EQ(gate->transform()->localPosition(), expected) << GetParam().angle;
}

// The cases sit on both sides of each limit around the visible angle of 90. At 0.5 and 179.5 the
// gate is 89.5 degrees away and shows; at 0 and 180 it is exactly 90 away and hides, so the limit
// itself is outside.
INSTANTIATE_TEST_SUITE_P(Angles, LSPortalTest,
                         ::testing::Values(GateCase{0.0f, false}, GateCase{0.5f, true}, GateCase{90.0f, true},
                                           GateCase{179.5f, true}, GateCase{180.0f, false}, GateCase{270.0f, false}));

} // namespace
