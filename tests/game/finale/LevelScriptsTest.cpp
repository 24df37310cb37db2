// The box, cube, crow and auto-walker level scripts: the auto-walker stages
// and brush culling, the box's exclusive parts and its clip planes, the crow
// clip, the cube's stairs, and the intro crow that goes to close a door.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actions/TriggerAction.h"
#include "game/ai/AIController.h"
#include "game/character/CharacterLocomotion.h"
#include "game/finale/AutoWalkerLevelLogic.h"
#include "game/finale/CullPlaneMaterialUpdate.h"
#include "game/finale/InsideBoxClip.h"
#include "game/finale/InsideBox_CrowClip.h"
#include "game/finale/InsideBox_LevelScript.h"
#include "game/finale/InsideCubeControlLogic.h"
#include "game/finale/IntroCrowsLogic.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/Rotatable.h"
#include "game/puzzles/ToggleSet.h"
#include "game/touch/GameTouchable.h"
#include "game/triggers/TriggerAllCrows.h"
#include "FinaleFixture.h"
#include "WalkWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// Reads the name field of any case struct. GoogleTest accepts only letters, digits and underscores
// in a test name and rejects duplicates, so every row of a table needs its own name in that form.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// ---- the auto-walker puzzle -------------------------------------------------------------------

class AutoWalkerWorld {
public:
    // Declared first so that it is built before the constructor body, which uses it to lay tiles
    // and create walkers.
    WalkWorld world;
    AutoWalkerLevelLogic* logic = nullptr;
    TriggerAllCrows* button = nullptr;
    std::vector<AIController*> walkers; // introA, A, 2A, 2B, 3A, 3B, 4A, 4B
    // goals[i] is the goal tile of walkers[i]; the stage table refers to both by the same index.
    std::vector<NavBrushComponent*> goals;

    AutoWalkerWorld() {
        GameObject* script = GameObject::Create("AutoWalker");
        logic = script->AddComponent<AutoWalkerLevelLogic>();
        button = GameObject::Create("Switch")->AddComponent<TriggerAllCrows>();
        logic->triggerButton = button;
        // Addresses of the script's walker fields in index order, so the loop can fill them. Index
        // 0 belongs to stage 0, index 1 to stage 1, and then the pairs 2-3, 4-5 and 6-7 to stages
        // 2, 3 and 4.
        eng::Ref<AIController>* slots[] = {&logic->walkerIntroA, &logic->walkerA,  &logic->walker2A, &logic->walker2B,
                                           &logic->walker3A,     &logic->walker3B, &logic->walker4A, &logic->walker4B};
        for (int i = 0; i < 8; ++i) {
            // Each walker gets a lane of its own, three units from the next, with the goal five
            // units from the start so that nobody is home at the beginning. Height 1 keeps these
            // tiles clear of the culling, which acts on brushes below zero.
            world.Tile("Start" + std::to_string(i), Vector3(float(i) * 3.0f, 1.0f, 0.0f))->isStatic = true;
            goals.push_back(world.Tile("Goal" + std::to_string(i), Vector3(float(i) * 3.0f, 1.0f, 5.0f)));
            goals.back()->isStatic = true;
            auto* walker = world.Walker<AIController>("Walker" + std::to_string(i), Vector3(float(i) * 3.0f, 1.0f, 0.0f));
            walker->ForceIdle = true;
            // The script takes a walker's goal from this list; AutoWalkerGoals empties it to leave
            // a walker without one.
            walker->PathCompleteNavPoints = {goals.back()};
            *slots[i] = walker;
            walkers.push_back(walker);
            button->AIToTrigger.emplace_back(walker);
        }
        // ActivatePlayerPath1 calls ActivateStage1 and so on up to 4, so solving stage 0 ends in
        // stage 1 and solving stage 3 ends in stage 4. Solving stage 4 has no path here and shows
        // only in the complete flag.
        ActionSequence* paths[] = {&logic->ActivatePlayerPath1, &logic->ActivatePlayerPath2, &logic->ActivatePlayerPath3,
                                   &logic->ActivatePlayerPath4};
        // Each solved stage's player path moves the level on to the next stage.
        for (int i = 0; i < 4; ++i)
            paths[i]->actions = {
                FinaleFixture::Step(script, "AutoWalkerLevelLogic", "ActivateStage" + std::to_string(i + 1))};
        // Runs last, when all the tiles, walkers and action lists are in place.
        world.Settle();
    }
    // Puts the walker straight on its goal tile, so a case needs no frames for walking there.
    void AtGoal(int walker) { walkers[walker]->Teleport(goals[walker]); }
};

// One row of the stage table. atGoal holds indices into walkers, released means the button lets
// the walkers go (initialState false), and stageAfter and complete are what the script must show
// afterwards.
struct StageCase {
    const char* name;
    int stage;
    std::vector<int> atGoal;
    bool released;
    int stageAfter;
    bool complete;
};

class AutoWalkerStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(AutoWalkerStages, ASolvedStageStopsTheWalkersAndRunsItsPathOnce) {
    const StageCase& c = GetParam();
    AutoWalkerWorld w;
    // The stage is set directly, without playing the earlier ones. A row can therefore begin
    // anywhere, including -1, where no stage is active and nothing may fire.
    w.logic->stage = c.stage;
    for (int walker : c.atGoal) w.AtGoal(walker);
    w.button->initialState = !c.released;
    // The second frame gives a wrongly chained stage the chance to show. In OneStagePerRelease the
    // walker of stage 1 is also home, yet the stage must still be 1 after both frames.
    WalkWorld::Frames(2);
    EXPECT_EQ(w.logic->stage, c.stageAfter);
    EXPECT_EQ(w.logic->complete, c.complete);
    // The stage number alone is not enough: LastPairHome starts and ends at 4, and only complete
    // tells that it fired.
    const bool fired = c.stageAfter != c.stage || c.complete;
    // Firing puts the button back to stopped, whatever it was. Otherwise the button keeps the
    // value given above, for example still released in OneOfThePairHome, where walker 3 is
    // missing.
    EXPECT_EQ(w.button->initialState, fired || !c.released);
    if (fired) {
        // All eight walkers must be stopped, not just those of the solved stage.
        for (AIController* walker : w.walkers) EXPECT_TRUE(walker->ForceIdle) << walker->objectName();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoWalkerStages,
    ::testing::Values(StageCase{"IntroWalkerHome", 0, {0}, true, 1, false},
                      StageCase{"IntroWalkerHomeButStopped", 0, {0}, false, 0, false},
                      StageCase{"TheWrongWalkerHome", 1, {0}, true, 1, false},
                      StageCase{"FirstWalkerHome", 1, {1}, true, 2, false},
                      StageCase{"OneOfThePairHome", 2, {2}, true, 2, false},
                      StageCase{"BothOfThePairHome", 2, {2, 3}, true, 3, false},
                      StageCase{"BothHomeButStopped", 2, {2, 3}, false, 2, false},
                      StageCase{"ThirdPairHome", 3, {4, 5}, true, 4, false},
                      StageCase{"LastPairHome", 4, {6, 7}, true, 4, true},
                      // Stage 0's path moves on to stage 1 in the same frame, but
                      // the walkers are stopped then: stage 1 waits for a release.
                      StageCase{"OneStagePerRelease", 0, {0, 1}, true, 1, false},
                      StageCase{"NoStageYet", -1, {0, 1}, true, -1, false}),
    CaseName<StageCase>);

// The missing goal must neither count as reached nor flood the log, so the test looks at the
// stage, the button and the number of error messages.
TEST(AutoWalkerGoals, AWalkerWithoutAGoalIsReportedOnceAndNeverArrives) {
    // Capturing begins before the world is built, so a message logged during setup would be
    // counted too.
    eng::LogCapture log;
    AutoWalkerWorld w;
    w.walkers[0]->PathCompleteNavPoints.clear();
    w.logic->stage = 0;
    w.button->initialState = false;
    // Ten frames, because a report made on every frame would look right after a single one.
    WalkWorld::Frames(10);
    EXPECT_EQ(w.logic->stage, 0);
    // A stage that fires stops the button again, so a button that is still released shows that
    // none did.
    EXPECT_FALSE(w.button->initialState);
    // Counts only errors with this phrase; unrelated errors do not affect the result.
    std::size_t reports = 0;
    for (const std::string& m : log.Messages(eng::LogLevel::Error))
        if (m.find("no goal brush") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u);
}

// activeBefore is the state of the brush when the frame begins, so the table covers both
// directions of the switch and the cases where nothing should change.
struct CullCase {
    const char* name;
    float height;
    bool activeBefore;
    bool activeAfter;
};

class AutoWalkerBrushCulling : public ::testing::TestWithParam<CullCase> {};

TEST_P(AutoWalkerBrushCulling, BrushesBelowTheGroundLeaveTheGraphAndComeBackAbove) {
    const CullCase& c = GetParam();
    AutoWalkerWorld w;
    // Left non-static, unlike the start and goal tiles, since this is the brush that moves.
    NavBrushComponent* lift = w.world.Tile("Lift", Vector3(0.0f, 1.0f, 9.0f));
    // The lift is still active and at height 1 at this point. Its height and active state are
    // changed afterwards, so an inactive lift is one that was collected first and switched off
    // later.
    w.logic->Start(); // collect again with the lift
    lift->transform()->SetPosition({0.0f, c.height, 9.0f});
    lift->gameObject()->SetActive(c.activeBefore);
    WalkWorld::Frame();
    EXPECT_EQ(lift->gameObject()->activeSelf(), c.activeAfter);
}

// Height zero is a dead point: the brush keeps whatever state it had. Below it the brush goes out,
// above it the brush comes in.
INSTANTIATE_TEST_SUITE_P(Table, AutoWalkerBrushCulling,
                         ::testing::Values(CullCase{"LoweredOut", -0.1f, true, false},
                                           CullCase{"StaysOutBelow", -0.1f, false, false},
                                           CullCase{"AtZeroStaysIn", 0.0f, true, true},
                                           CullCase{"AtZeroStaysOut", 0.0f, false, false},
                                           CullCase{"RaisedBackIn", 0.1f, false, true},
                                           CullCase{"StaysInAbove", 0.1f, true, true}),
                         CaseName<CullCase>);

// ---- the box ------------------------------------------------------------------------------------

class BoxWorld {
public:
    WalkWorld world;
    InsideBox_LevelScript* box = nullptr;
    // Index 0 to 3 stands for part A to D here, in handleClips, in the toggle sets and in the part
    // numbers of BoxCase.
    std::vector<GameTouchable*> handles;
    std::vector<eng::Animation*> handleClips;
    ToggleController* toggles = nullptr;

    BoxWorld() {
        box = GameObject::Create("Box")->AddComponent<InsideBox_LevelScript>();
        // Makes a lid that turns between 0 and 90 degrees and sets its starting angle. The two
        // lids rest at opposite ends: A at 90 and B at 0.
        auto rotatable = [](const char* name, float angle) {
            auto* r = GameObject::Create(name)->AddComponent<Rotatable>();
            r->limitRotation = true;
            r->maxRotation = 90.0f;
            r->ApplyAngle(angle);
            return r;
        };
        box->rotatableA = rotatable("LidA", 90.0f);
        box->rotatableB = rotatable("LidB", 0.0f);
        GameObject* coverMain = GameObject::Create("CoverMain");
        box->coverParentMain = coverMain->transform();
        // Makes a cover under CoverMain that slides along x up to 2. It rests at local x 0.
        auto dragger = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(coverMain->transform(), false);
            go->AddComponent<Draggable>();
            auto* d = go->AddComponent<AxisDragger>();
            d->dragX = true;
            d->xMax = 2.0f;
            return d;
        };
        box->draggerC = dragger("CoverC");
        box->draggerD = dragger("CoverD");
        // These are plain transforms for the script to hang parts under. They are fetched by name
        // just below, so the names must not clash with other objects in the scene.
        for (const char* name : {"ParentC", "ParentD", "LidParentA", "LidParentB", "LidChild", "CoverChild"})
            GameObject::Create(name);
        box->coverParentC = GameObject::Find("ParentC")->transform();
        box->coverParentD = GameObject::Find("ParentD")->transform();
        box->lidParentA = GameObject::Find("LidParentA")->transform();
        box->lidParentB = GameObject::Find("LidParentB")->transform();
        box->lidChild = GameObject::Find("LidChild")->transform();
        box->coverChild = GameObject::Find("CoverChild")->transform();
        // The script keeps separate fields for A to D; the two arrays of addresses let one loop
        // fill them in part order.
        eng::Ref<GameTouchable>* handleSlots[] = {&box->_handleA, &box->_handleB, &box->_handleC, &box->_handleD};
        eng::Ref<eng::Transform>* containerSlots[] = {&box->handleAnimContainerA, &box->handleAnimContainerB,
                                                      &box->handleAnimContainerC, &box->handleAnimContainerD};
        toggles = GameObject::Create("Toggles")->AddComponent<ToggleController>();
        for (int i = 0; i < 4; ++i) {
            const std::string part(1, char('A' + i));
            handles.push_back(GameObject::Create("Handle" + part)->AddComponent<GameTouchable>());
            *handleSlots[i] = handles.back();
            GameObject* container = GameObject::Create("HandleClips" + part);
            GameObject* clips = GameObject::Create("HandleClipPlayer" + part);
            // The script is given the container, and the Animation sits on its child, so the
            // script has to look for it below the transform it holds.
            clips->transform()->SetParent(container->transform(), false);
            auto* anim = clips->AddComponent<eng::Animation>();
            // Nothing may play on its own, or IsPlaying would not tell what the script started.
            anim->playAutomatically = false;
            for (const char* clip : {"Open", "Close"}) {
                auto c = std::make_shared<eng::AnimationClip>(clip);
                // Half a second outlasts the one or two frames the tests run, so a clip started in
                // them is still playing when it is checked.
                c->SetLength(0.5f);
                anim->AddClip(c);
            }
            handleClips.push_back(anim);
            *containerSlots[i] = container->transform();
            GameObject* set = GameObject::Create("Set" + part);
            auto* s = set->AddComponent<ToggleSet>();
            s->targets = {set->transform()};
            // A set that is switched off goes 100 units down; Shown tells the two states apart by
            // this.
            s->inactivePosition = {0.0f, -100.0f, 0.0f};
            toggles->toggleSets.emplace_back(s);
        }
        box->toggleController = toggles;
        // Each crow has a tile to stand on and a second one a unit away; the two pairs lie three
        // units apart.
        for (int i = 0; i < 2; ++i) {
            world.Tile("CrowTile" + std::to_string(i), Vector3(float(i) * 3.0f, 0.0f, 0.0f))->isStatic = true;
            world.Tile("CrowTileNext" + std::to_string(i), Vector3(float(i) * 3.0f, 0.0f, 1.0f))->isStatic = true;
            auto* crow = world.Walker<AIController>(i == 0 ? "CrowC" : "CrowD", Vector3(float(i) * 3.0f, 0.0f, 0.0f));
            (i == 0 ? box->crowC : box->crowD) = crow;
        }
        world.Settle();
    }
    // Moves one part to the middle of its range or back to rest. Rest is 90 degrees for lid A, 0
    // for lid B and local x 0 for the covers, so the same angle can mean rest for one lid and away
    // for the other.
    void Away(int part, bool away) {
        switch (part) {
        case 0: box->rotatableA->ApplyAngle(away ? 45.0f : 90.0f); break;
        case 1: box->rotatableB->ApplyAngle(away ? 45.0f : 0.0f); break;
        case 2: box->draggerC->transform()->SetLocalPosition({away ? 1.0f : 0.0f, 0.0f, 0.0f}); break;
        case 3: box->draggerD->transform()->SetLocalPosition({away ? 1.0f : 0.0f, 0.0f, 0.0f}); break;
        }
    }
    std::vector<bool> Flags() const { return {box->activeA, box->activeB, box->activeC, box->activeD}; }
    // A handle counts as open when its touchable is enabled, whatever its clip is doing.
    std::vector<bool> Open() const {
        std::vector<bool> out;
        for (GameTouchable* h : handles) out.push_back(h->isEnabled);
        return out;
    }
    // The limit of -50 lies halfway between the shown height near 0 and the inactive height of
    // -100.
    bool Shown(int set) const { return toggles->toggleSets[set]->transform()->localPosition().y > -50.0f; }
};

// away lists the parts to move before the frame, and takes is the one that must win.
struct BoxCase {
    const char* name;
    std::vector<int> away;
    int takes; // -1: none
};

class BoxParts : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxParts, TheFirstPartAwayFromRestTakesOverAndClosesTheOthers) {
    const BoxCase& c = GetParam();
    BoxWorld w;
    // All parts are moved before the one frame, so the script sees them together. The order within
    // away does not matter: {2, 0} still goes to part 0.
    for (int part : c.away) w.Away(part, true);
    WalkWorld::Frame();
    // With no part taking over, all four handles are open and no flag is set. With takes 2, open
    // starts as four false values and the next line sets entry 2, giving false, false, true, false
    // for both lists.
    std::vector<bool> flags(4, false), open(4, c.takes < 0);
    if (c.takes >= 0) flags[c.takes] = open[c.takes] = true;
    EXPECT_EQ(w.Flags(), flags);
    EXPECT_EQ(w.Open(), open);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.handleClips[i]->IsPlaying("Close"), !open[i]) << i;
        // The sets are compared only when a part takes over; for the box at rest the test makes no
        // claim about them.
        if (c.takes >= 0) {
            EXPECT_EQ(w.Shown(i), i == c.takes) << i;
        }
    }
    // A crow walks only while its own cover has the box. With a lid in charge both stay idle, even
    // if the covers are moved too.
    EXPECT_EQ(!w.box->crowC->ForceIdle, c.takes == 2);
    EXPECT_EQ(!w.box->crowD->ForceIdle, c.takes == 3);
}

// The mixed rows fix the order of precedence: a lid wins over a cover, and lid A wins when
// everything is moved.
INSTANTIATE_TEST_SUITE_P(Table, BoxParts,
                         ::testing::Values(BoxCase{"AllAtRest", {}, -1}, BoxCase{"LidA", {0}, 0},
                                           BoxCase{"LidAOverCoverC", {2, 0}, 0}, BoxCase{"LidBOverCoverD", {3, 1}, 1},
                                           BoxCase{"CoverC", {2}, 2}, BoxCase{"CoverDOnly", {3}, 3},
                                           BoxCase{"EverythingTakesA", {0, 1, 2, 3}, 0}),
                         CaseName<BoxCase>);

TEST(BoxParts, ACoverBackAtRestIdlesItsCrowAndReopensTheHandles) {
    BoxWorld w;
    w.Away(2, true);
    WalkWorld::Frame();
    // These must hold first, or the checks after the return would pass without the part ever
    // having taken over.
    ASSERT_TRUE(w.box->activeC);
    ASSERT_FALSE(w.box->crowC->ForceIdle);
    // While C has the box, both the shared cover child and the other cover hang under C's parent.
    EXPECT_EQ(w.box->coverChild->parent(), w.box->coverParentC.get());
    EXPECT_EQ(w.box->draggerD->transform()->parent(), w.box->coverParentC.get());
    w.Away(2, false);
    WalkWorld::Frame();
    EXPECT_EQ(w.Flags(), std::vector<bool>(4, false));
    EXPECT_EQ(w.Open(), std::vector<bool>(4, true));
    EXPECT_TRUE(w.box->crowC->ForceIdle);
    // Only the handles that had been closed play their opening clip. Handle C stayed open
    // throughout, so it has nothing to play.
    for (int i : {0, 1, 3}) EXPECT_TRUE(w.handleClips[i]->IsPlaying("Open")) << i;
    EXPECT_FALSE(w.handleClips[2]->IsPlaying("Open"));
}

TEST(BoxParts, AfterTheFirstStageEveryHandleStaysClosed) {
    BoxWorld w;
    w.box->PassedFirstStage();
    // Checked without running a frame: the call itself closes the handles.
    EXPECT_EQ(w.Open(), std::vector<bool>(4, false));
    // Moving a cover would normally hand it the box, but after the first stage it must neither set
    // its flag nor wake its crow.
    w.Away(2, true);
    WalkWorld::Frames(3);
    EXPECT_FALSE(w.box->activeC);
    EXPECT_TRUE(w.box->crowC->ForceIdle);
}

// hinge is the forward direction of the left pivot. Only the left plane varies; the right one has
// the same setup in each row.
struct ClipCase {
    const char* name;
    Vector3 hinge;
    Vector3 expectedNormal;
};

class BoxClipPlanes : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BoxClipPlanes, EachPlaneStandsEdgeOnToTheCameraThroughItsHinge) {
    const ClipCase& c = GetParam();
    WalkWorld world; // its camera looks down at 45 degrees
    GameObject* boxObject = GameObject::Create("BoxShell");
    // The object stays inactive while the instantiator is set up, so that it becomes active with
    // the material to search for already in place.
    boxObject->SetActive(false);
    auto* inst = boxObject->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = std::make_shared<eng::Material>("Unlit/Color");
    boxObject->SetActive(true);
    auto* clip = GameObject::Create("Clip")->AddComponent<InsideBoxClip>();
    clip->mats = {inst};
    // The rotation carries a direction: the forward axis of the new transform points along the
    // given vector.
    auto make = [](const char* name, Vector3 position, Vector3 forward) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, eng::math::LookRotation(forward));
        return go->transform();
    };
    // The pivots give the direction of each hinge, and the plane transforms give a point that the
    // plane must pass through.
    clip->pivotLeft = make("PivotLeft", {0.0f, 0.0f, 0.0f}, c.hinge);
    clip->pivotRight = make("PivotRight", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    clip->planeLeft = make("PlaneLeft", {-1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    clip->planeRight = make("PlaneRight", {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f});
    WalkWorld::Frame();
    const Vector3 f = world.camera->transform()->forward();
    const eng::Vector4 left = inst->instantiatedMaterial()->GetVector("_Plane");
    const eng::Vector4 right = inst->instantiatedMaterial()->GetVector("_Plane2");
    // The first three numbers of the shader vector are the normal and w is the plane's offset
    // along it.
    const Vector3 nl(left.x, left.y, left.z), nr(right.x, right.y, right.z);
    EXPECT_LT(eng::math::Distance(nl, c.expectedNormal), 1e-4f);
    // The offset is the normal times a point on the plane. For the first row that is 0.577 * (-1 +
    // 2 + 0), about 0.577.
    EXPECT_NEAR(left.w, eng::math::Dot(nl, Vector3(-1.0f, 2.0f, 0.0f)), 1e-4f);
    // The right plane is checked by its properties, not by fixed numbers: at right angles to the
    // view direction and to its hinge along x, of unit length, and through its own point. Either
    // sign of the normal would pass.
    EXPECT_NEAR(eng::math::Dot(nr, f), 0.0f, 1e-4f);
    EXPECT_NEAR(eng::math::Dot(nr, Vector3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(eng::math::Magnitude(nr), 1.0f, 1e-4f);
    EXPECT_NEAR(right.w, eng::math::Dot(nr, Vector3(1.0f, 2.0f, 3.0f)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxClipPlanes,
    // The hinge is taken pointing away from the camera, so a reversed hinge
    // gives the same plane; a plane that would face down past its hinge's up
    // takes the hinge's right instead.
    ::testing::Values(ClipCase{"HingeAcrossTheView", {-1.0f, 0.0f, 1.0f}, {0.57735027f, 0.57735027f, 0.57735027f}},
                      ClipCase{"TheSameHingeReversed", {1.0f, 0.0f, -1.0f}, {0.57735027f, 0.57735027f, 0.57735027f}},
                      ClipCase{"FacingDownTakesTheHingesRight", {1.0f, 0.0f, 1.0f}, {0.70710678f, 0.0f, -0.70710678f}}),
    CaseName<ClipCase>);

// Turning the piece by 90 degrees about z takes its up direction to (-1, 0, 0). At (2, 3, 0) the
// product with the normal is -2, and less the half unit it is -2.5, which is the plane x = 2.5,
// half a unit past the piece.
TEST(CullPlane, CutsHalfAUnitBeyondThePieceAlongItsTurnedDirection) {
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetPositionAndRotation({2.0f, 3.0f, 0.0f}, eng::math::Euler(0.0f, 0.0f, 90.0f));
    auto* cull = piece->AddComponent<CullPlaneMaterialUpdate>();
    auto material = std::make_shared<eng::Material>("Unlit/Color");
    // The empty entry checks that a gap in the list is passed over.
    cull->materialsToUpdate = {material, nullptr};
    FinaleFixture::Frame();
    const eng::Vector4 plane = material->GetVector("_Plane");
    const Vector3 n = eng::math::Rotate(eng::math::Euler(0.0f, 0.0f, 90.0f), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_LT(eng::math::Distance(Vector3(plane.x, plane.y, plane.z), n), 1e-5f);
    EXPECT_NEAR(plane.w, eng::math::Dot(n, Vector3(2.0f, 3.0f, 0.0f)) - 0.5f, 1e-5f);
}

struct CrowClipCase {
    const char* name;
    float height;
    bool shown;
};

class BoxCrowClip : public ::testing::TestWithParam<CrowClipCase> {};

TEST_P(BoxCrowClip, ACrowIsHiddenAtOrBelowTheThreshold) {
    const CrowClipCase& c = GetParam();
    GameObject* crow = GameObject::Create("Crow");
    // The crow starts well above the threshold and is seen there for one frame, so that hiding it
    // later is a real change of state.
    crow->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    auto* body = crow->AddComponent<eng::MeshRenderer>();
    auto* clip = GameObject::Create("CrowClip")->AddComponent<InsideBox_CrowClip>();
    clip->crow = crow->transform();
    clip->renderers = {body};
    clip->clipTheshold = 1.0f;
    FinaleFixture::Frame();
    ASSERT_TRUE(clip->visible);
    crow->transform()->SetPosition({0.0f, c.height, 0.0f});
    FinaleFixture::Frame();
    // The renderer and the script's own flag must agree, so both are checked.
    EXPECT_EQ(body->enabled(), c.shown);
    EXPECT_EQ(clip->visible, c.shown);
}

// The threshold itself counts as hidden. The height 1.0 and the threshold are the same exact
// float, so that row does not depend on rounding.
INSTANTIATE_TEST_SUITE_P(Table, BoxCrowClip,
                         ::testing::Values(CrowClipCase{"Above", 1.01f, true}, CrowClipCase{"AtTheThreshold", 1.0f, false},
                                           CrowClipCase{"Below", 0.5f, false}),
                         CaseName<CrowClipCase>);

// ---- the cube interior ---------------------------------------------------------------------------

class CubeWorld {
public:
    WalkWorld world;
    InsideCubeControlLogic* cube = nullptr;
    CharacterLocomotion* heroine = nullptr;
    NavBrushComponent *stair = nullptr, *occluded = nullptr, *floor = nullptr;

    CubeWorld() {
        cube = GameObject::Create("Cube")->AddComponent<InsideCubeControlLogic>();
        // The names matter beyond this constructor: CubeStairsHeld looks up Pillar and Exit by
        // them.
        for (const char* name : {"Exit", "MainStairs", "Pillar"}) GameObject::Create(name)->AddComponent<Rotatable>();
        cube->rotExit = GameObject::Find("Exit")->GetComponent<Rotatable>();
        cube->rotMainStairs = GameObject::Find("MainStairs")->GetComponent<Rotatable>();
        cube->rotStairPillar = GameObject::Find("Pillar")->GetComponent<Rotatable>();
        // The three tiles lie in a row. The heroine starts on the floor tile, which belongs to
        // neither stair list and so asks nothing of the stairs.
        floor = world.Tile("Floor", {0.0f, 0.0f, 0.0f});
        stair = world.Tile("Stair", {1.0f, 0.0f, 0.0f});
        occluded = world.Tile("Occluded", {2.0f, 0.0f, 0.0f});
        cube->MainStairNavNodes = {stair};
        cube->MainStairOccludedNavNodes = {occluded};
        heroine = world.Heroine({0.0f, 0.0f, 0.0f});
        cube->player = heroine;
        world.Settle();
    }
    float stairs() const { return cube->rotMainStairs->currentAngle(); }
};

// standsOn is "stair" or "occluded"; any other text means the floor.
struct CubeCase {
    const char* name;
    float stairsBefore;
    const char* standsOn;
    float stairsAfter;
    bool open;
};

class CubeStairs : public ::testing::TestWithParam<CubeCase> {};

TEST_P(CubeStairs, TheMainStairsFollowTheHeroineAndSwapTheStairBrushes) {
    const CubeCase& c = GetParam();
    CubeWorld w;
    w.cube->rotMainStairs->ApplyAngle(c.stairsBefore);
    // Wrapped in std::string because comparing two char pointers would compare addresses, not
    // text.
    NavBrushComponent* at = std::string(c.standsOn) == "stair" ? w.stair
                            : std::string(c.standsOn) == "occluded" ? w.occluded : w.floor;
    w.heroine->Teleport(at);
    FinaleFixture::Frame();
    // One frame is enough: the stairs go straight to 90 or 0 when she stands on a listed brush,
    // and keep their angle when she is on the floor.
    EXPECT_FLOAT_EQ(w.stairs(), c.stairsAfter);
    EXPECT_EQ(w.cube->MainStairsOpen, c.open);
    // Any turn away from 0 counts as open, 45 degrees as well as 90. Exactly one of the two
    // brushes is active at a time.
    EXPECT_EQ(w.stair->gameObject()->activeSelf(), c.open);
    EXPECT_EQ(w.occluded->gameObject()->activeSelf(), !c.open);
}

INSTANTIATE_TEST_SUITE_P(Table, CubeStairs,
                         ::testing::Values(CubeCase{"ClosedOnTheFloor", 0.0f, "floor", 0.0f, false},
                                           CubeCase{"TurnedOnTheFloor", 45.0f, "floor", 45.0f, true},
                                           CubeCase{"SteppingOntoTheStairs", 0.0f, "stair", 90.0f, true},
                                           CubeCase{"BehindTheStairs", 90.0f, "occluded", 0.0f, false}),
                         CaseName<CubeCase>);

class CubeStairsHeld : public ::testing::TestWithParam<const char*> {};

TEST_P(CubeStairsHeld, TheMainStairsCannotTurnWhileThePillarOrTheExitIsTurned) {
    CubeWorld w;
    // Ten degrees on either piece is enough to hold the stairs. The stairs are then dragged to 30
    // and must be at 0 again after the frame.
    GameObject::Find(GetParam())->GetComponent<Rotatable>()->ApplyAngle(10.0f);
    w.cube->rotMainStairs->StartDrag();
    w.cube->rotMainStairs->ApplyAngle(30.0f);
    FinaleFixture::Frame();
    EXPECT_FLOAT_EQ(w.stairs(), 0.0f);
}

// The parameter is a plain string without a name field, so CaseName cannot be used here.
INSTANTIATE_TEST_SUITE_P(Turned, CubeStairsHeld, ::testing::Values("Pillar", "Exit"),
                         [](const auto& info) { return std::string(info.param); });

// The counterpart of the test above: here the stairs are turned first and the exit is dragged. In
// both tests the piece being dragged is the one that gives way.
TEST(CubeStairsLock, TurnedMainStairsSetAMovingExitBack) {
    CubeWorld w;
    w.cube->rotMainStairs->ApplyAngle(45.0f);
    w.cube->rotExit->StartDrag();
    w.cube->rotExit->ApplyAngle(0.5f);
    FinaleFixture::Frame();
    EXPECT_FLOAT_EQ(w.cube->rotExit->currentAngle(), 0.0f);
    EXPECT_FLOAT_EQ(w.stairs(), 45.0f);
}

// ---- the intro crow -------------------------------------------------------------------------------

struct IntroCase {
    const char* name;
    // The conditions for walking: the crow must be idle and on its idle brush, and in addition
    // either the heroine has set it off or the lever is at its maximum.
    bool forceIdle, heroineTriggered, rotatorAtMax, onIdleBrush;
    bool walks;
};

class IntroCrow : public ::testing::TestWithParam<IntroCase> {
protected:
    void Build(const IntroCase& c) {
        // The door and away tiles each lie one unit from the idle tile, in different directions,
        // so the crow's target brush tells clearly where it is heading.
        idle = world.Tile("Idle", {0.0f, 0.0f, 0.0f});
        door = world.Tile("Door", {0.0f, 0.0f, 1.0f});
        away = world.Tile("Away", {1.0f, 0.0f, 0.0f});
        for (NavBrushComponent* b : {idle, door, away}) b->isStatic = true;
        crow = world.Walker<AIController>("Crow", {0.0f, 0.0f, 0.0f});
        logic = GameObject::Create("IntroCrows")->AddComponent<IntroCrowsLogic>();
        logic->crowAI = crow;
        logic->idlePositionTarget = idle;
        logic->doorCloseTriggerTarget = door;
        auto* rotator = GameObject::Create("Lever")->AddComponent<Rotatable>();
        rotator->limitRotation = true;
        rotator->maxRotation = 90.0f;
        logic->crowRotator = rotator;
        alert = GameObject::Create("Alert")->AddComponent<eng::ParticleSystem>();
        // Stopped by hand, so that a playing alert can only come from the routine.
        alert->Stop();
        logic->alertParticle = alert;
        world.Settle();
        // The state of the case is applied after the world has settled, so settling cannot disturb
        // it.
        crow->Teleport(c.onIdleBrush ? idle : away);
        crow->ForceIdle = c.forceIdle;
        if (c.heroineTriggered) logic->QuennaHasTriggeredPath();
        // 90 equals the maxRotation set above, which is what puts the lever at its maximum.
        rotator->ApplyAngle(c.rotatorAtMax ? 90.0f : 0.0f);
    }
    WalkWorld world;
    NavBrushComponent *idle = nullptr, *door = nullptr, *away = nullptr;
    AIController* crow = nullptr;
    IntroCrowsLogic* logic = nullptr;
    eng::ParticleSystem* alert = nullptr;
};

TEST_P(IntroCrow, WalksToCloseTheDoorAfterItsAlertOnlyWhenItDislikesThePath) {
    const IntroCase& c = GetParam();
    Build(c);
    logic->StartRoutine(logic->WalkCrowToTrigger());
    // Starting the routine runs it up to its first wait, so the alert is already playing while the
    // crow's target is still the brush it stands on.
    EXPECT_EQ(alert->isPlaying(), c.walks);
    EXPECT_EQ(crow->targetBrush(), c.onIdleBrush ? idle : away);
    WalkWorld::Frames(34); // just past the half second
    // A walking crow is released; otherwise its state is untouched. HeroineSetItOff gives true &&
    // !true, so false, while NothingProvokesIt stays true and AlreadyWalking stays false.
    EXPECT_EQ(crow->ForceIdle, c.forceIdle && !c.walks);
    if (c.walks) {
        EXPECT_EQ(crow->targetBrush(), door);
    }
}

TEST_P(IntroCrow, UnderFastForwardOnlyTheAlertPlays) {
    const IntroCase& c = GetParam();
    Build(c);
    {
        // Lasts only for the inner block, so fast forward is over again before the checks and for
        // later tests.
        TriggerAction::FastForwardScope fastForward;
        eng::Routine walk = logic->WalkCrowToTrigger();
        // The routine is stepped once by hand and then dropped, so whatever it does under fast
        // forward must happen in this step.
        walk.Step();
    }
    EXPECT_EQ(alert->isPlaying(), c.walks);
    // The crow keeps its idle state even in the rows where it would normally walk.
    EXPECT_EQ(crow->ForceIdle, c.forceIdle);
}

// The first two rows each have one provocation, to show that either is enough. The last two have
// both, to show that they do not help when the crow is off its brush or already walking.
INSTANTIATE_TEST_SUITE_P(Table, IntroCrow,
                         ::testing::Values(IntroCase{"HeroineSetItOff", true, true, false, true, true},
                                           IntroCase{"LeverAtItsMaximum", true, false, true, true, true},
                                           IntroCase{"NothingProvokesIt", true, false, false, true, false},
                                           IntroCase{"NotOnItsIdleBrush", true, true, true, false, false},
                                           IntroCase{"AlreadyWalking", false, true, true, true, false}),
                         CaseName<IntroCase>);

} // namespace
