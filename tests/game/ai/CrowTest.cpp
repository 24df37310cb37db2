// The crow: its next-brush choice, its patrol, blocking by the heroine, the
// standing crow's re-decisions, the off-screen freeze, the melt, the eye sheet
// with its one-blink rule, and the scream in front of the heroine.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/ai/AIController.h"
#include "game/ai/AllCrowsLookAt.h"
#include "game/ai/CrowTeleport.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "WalkWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

// Gives the crow the clips its states and screams ask for by name, and hooks the Animation up to
// it. The lengths matter to the tests: Melt lasts a quarter of a second, and the frame count in
// the melt test rests on that.
eng::Animation* CrowClips(AIController* crow) {
    auto* anim = crow->gameObject()->AddComponent<eng::Animation>();
    for (const char* name : {"Idle", "Walk", "Sitting", "Scream"}) anim->AddClip(WalkWorld::Clip(name, 1.0f, true));
    for (const char* name : {"ScreamDelta", "SittingScream"}) anim->AddClip(WalkWorld::Clip(name, 0.5f, false));
    anim->AddClip(WalkWorld::Clip("Melt", 0.25f, false));
    crow->animSystem = anim;
    return anim;
}

// A table row's name as a test name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string s = info.param.name;
    // Test names may hold only letters, digits and underscores, so "T-junction turns back" becomes
    // "T_junction_turns_back". The cast is needed because isalnum is undefined for negative char
    // values. Rows must still differ after the replacement, as names within a suite have to be
    // unique.
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

// A level of floor tiles on a grid, one unit apart, named by their cells.
class CrowWorld : public ::testing::Test {
protected:
    WalkWorld world;
    std::map<std::pair<int, int>, NavBrushComponent*> cells;

    // Creates the tile on the first request and hands back the same one afterwards, so a test can
    // name a cell repeatedly without stacking two tiles on one spot. The slot is a reference into
    // the map, so assigning to it stores the tile.
    NavBrushComponent* Cell(int x, int z) {
        auto& slot = cells[{x, z}];
        if (!slot) {
            // Fixed tiles: their links are there when the crows are placed.
            slot = world.Tile("T" + std::to_string(x) + "_" + std::to_string(z), Vector3(x, 0.0f, z));
            slot->isStatic = true;
        }
        return slot;
    }
    // Looks a cell up without creating it. Indexing the map would insert an empty entry; find
    // leaves it alone, and a cell nobody built gives null.
    NavBrushComponent* At(int x, int z) const {
        auto it = cells.find({x, z});
        return it == cells.end() ? nullptr : it->second;
    }
    // A crow standing at a cell facing +z, idle until told to walk.
    AIController* Crow(const std::string& name, int x, int z, bool forceIdle = true) {
        // The position need not have a tile under it. ForceIdle is set before any frame runs, so
        // the crow's first update already sees it.
        auto* crow = world.Walker<AIController>(name, Vector3(x, 0.0f, z));
        crow->ForceIdle = forceIdle;
        return crow;
    }
};

// ---- the next brush --------------------------------------------------------------------

struct TurnCase {
    const char* name;
    // Which neighbours of the deciding tile exist. Without a back tile the crow also has no brush
    // it came from.
    bool straight, left, right, back;
    // The tile ahead exists but is on the crow's forbidden list.
    bool straightForbidden;
    const char* expected; // "straight", "left", "right", "back" or "none"
};

class NextBrushChoice : public CrowWorld, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(NextBrushChoice, TakesStraightElseTheOneFreeSideElseBack) {
    const TurnCase& c = GetParam();
    // The crow comes from (0, -1) into (0, 0), travelling +z; left is -x.
    NavBrushComponent* from = c.back ? Cell(0, -1) : nullptr;
    NavBrushComponent* decision = Cell(0, 0);
    if (c.straight) Cell(0, 1);
    if (c.left) Cell(-1, 0);
    if (c.right) Cell(1, 0);
    AIController* crow = Crow("Crow", 0, 0);
    // Has to follow the creation of the tile ahead, since At gives null for a cell not built yet.
    if (c.straightForbidden) crow->blackingNavPoints = {At(0, 1)};
    // Settling places the crow on brushes of its own choosing, so the pair this row needs is set
    // afterwards.
    world.Settle();
    if (from) crow->SetLocomotionNodes(from, decision);
    else crow->SetLocomotionNodes(decision, Vector3(0.0f, 0.0f, 1.0f));
    NavBrushComponent* next = crow->FindNextAINavBrush(decision, Vector3(0.0f, 0.0f, 1.0f));
    // Sides that were not built map to null, just like "none", so a row should only expect a tile
    // it also builds. A misspelt expectation makes at() throw instead of passing quietly.
    const std::map<std::string, NavBrushComponent*> expected = {
        {"straight", At(0, 1)}, {"left", At(-1, 0)}, {"right", At(1, 0)}, {"back", from}, {"none", nullptr}};
    EXPECT_EQ(next, expected.at(c.expected)) << c.name;
}

// Straight wins whenever it is allowed. A side is taken only if it is the single one free; with
// both open the crow prefers neither and turns back, whether the way ahead is missing or
// forbidden.
INSTANTIATE_TEST_SUITE_P(
    Table, NextBrushChoice,
    ::testing::Values(TurnCase{"all open", true, true, true, true, false, "straight"},
                      TurnCase{"only left", false, true, false, true, false, "left"},
                      TurnCase{"only right", false, false, true, true, false, "right"},
                      TurnCase{"T-junction turns back", false, true, true, true, false, "back"},
                      TurnCase{"dead end turns back", false, false, false, true, false, "back"},
                      TurnCase{"forbidden ahead takes the side", true, false, true, true, true, "right"},
                      TurnCase{"forbidden ahead with both sides turns back", true, true, true, true, true, "back"},
                      TurnCase{"nothing at all", false, false, false, false, false, "none"}),
    CaseName<TurnCase>);

// The crow starts out in the mode that walks up walls. The last switch checks that this mode can
// be restored, not just left.
TEST_F(CrowWorld, TheAccessMaskFollowsTheBehaviourMode) {
    AIController* crow = Crow("Crow", 0, 0);
    EXPECT_EQ(crow->GetBehaviorAccessFlags(), NavAccessFlags::Crow);
    crow->ChangeBehaviorNoWalkUpWalls();
    EXPECT_EQ(crow->GetBehaviorAccessFlags(), NavAccessFlags::CrowGrounded);
    crow->ChangeBehaviorWalkUpWalls();
    EXPECT_EQ(crow->GetBehaviorAccessFlags(), NavAccessFlags::Crow);
}

// ---- patrol ------------------------------------------------------------------------------

TEST_F(CrowWorld, APatrolOfSixHundredFramesGoesRoundItsLoopInOrder) {
    // A ring of eight tiles round an empty middle, walked clockwise from (0, 0) north.
    const std::vector<std::pair<int, int>> ring = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}};
    // The middle cell stays empty, so every corner offers one way on. At (0, 2), travelling +z,
    // there is nothing ahead or to the left, and the crow must turn right to (1, 2).
    for (auto [x, z] : ring) Cell(x, z);
    AIController* crow = Crow("Crow", 0, 0, false);
    world.Settle();
    std::vector<NavBrushComponent*> visited{crow->lastValidBrush()};
    for (int i = 0; i < 600; ++i) {
        WalkWorld::Frame();
        // Records a brush only when it changes, so the list holds one entry for each step taken,
        // however many frames the step lasted.
        if (crow->lastValidBrush() != visited.back()) visited.push_back(crow->lastValidBrush());
    }
    // Two rounds of eight tiles plus the return to the start make 17 entries.
    ASSERT_GE(visited.size(), 17u) << "two rounds at least";
    for (std::size_t k = 0; k < visited.size(); ++k) {
        // The index wraps round the ring: visit 9 must be ring[1], the tile at (0, 1).
        auto [x, z] = ring[k % ring.size()];
        EXPECT_EQ(visited[k], At(x, z)) << "visit " << k;
    }
}

// ---- blocking ----------------------------------------------------------------------------

TEST_F(CrowWorld, TheHeroineOnTheBrushAheadBlocksForAtLeastASecondEvenIfSheLeavesAtOnce) {
    for (int z = 0; z < 3; ++z) Cell(0, z);
    // A tile apart from the column, where the heroine can go without standing in the crow's way
    // again.
    NavBrushComponent* far = Cell(3, 0);
    AIController* crow = Crow("Crow", 0, 0);
    CharacterLocomotion* her = world.Heroine({0.0f, 0.0f, 2.0f});
    world.Settle();
    // The crow was created forced idle, and such a crow is never blocked. It has to be set walking
    // before the step can run into her.
    crow->SetCrowWalking();
    crow->WalkTo(At(0, 1));
    int frames = 0;
    // The cap keeps a crow that never gets blocked from hanging the test; the assertion after the
    // loop then reports it.
    while (crow->locoState() != State::LocoBlocked && frames < 200) {
        WalkWorld::Frame();
        ++frames;
    }
    ASSERT_EQ(crow->locoState(), State::LocoBlocked);
    // The crow has reached (0, 1) and keeps the occupied brush as its target while it waits.
    EXPECT_EQ(crow->targetBrush(), At(0, 2));
    // She leaves at once; the crow stays blocked for a second of game time.
    her->Teleport(far);
    const float blockedAt = crow->_blockedStartTime;
    // Stops a little short of one second, so the frame that crosses the limit is not expected to
    // be blocked. The eight frames after the loop carry the time past it.
    while (eng::Time::time() - blockedAt < 0.95f) {
        WalkWorld::Frame();
        ASSERT_EQ(crow->locoState(), State::LocoBlocked) << "at " << eng::Time::time() - blockedAt << " s";
    }
    WalkWorld::Frames(8);
    EXPECT_NE(crow->locoState(), State::LocoBlocked);
}

TEST_F(CrowWorld, AForceIdleCrowIsNeverBlocked) {
    Cell(0, 0);
    Cell(0, 1);
    AIController* crow = Crow("Crow", 0, 0);
    world.Heroine({0.0f, 0.0f, 1.0f});
    world.Settle();
    crow->WalkTo(At(0, 1));
    // The heroine stands on the target brush in both checks and nothing else changes in between,
    // so the flag alone decides the answer.
    EXPECT_FALSE(crow->IsBlocked());
    crow->ForceIdle = false;
    EXPECT_TRUE(crow->IsBlocked());
}

// ---- standing ----------------------------------------------------------------------------

TEST_F(CrowWorld, AStandingCrowDecidesAgainOnlyAfterSixFrames) {
    Cell(0, 0);
    Cell(0, 1);
    AIController* crow = Crow("Crow", 0, 0);
    world.Settle();
    crow->SetCrowIdle();
    // An idle crow has its own brush as its target; this is the standing state from which the
    // frames are counted.
    ASSERT_EQ(crow->lastValidBrush(), crow->targetBrush());
    crow->SetCrowWalking();
    // Frames one to five must leave the target alone; the sixth, after the loop, picks the tile
    // ahead. Deciding one frame early or late fails here.
    for (int i = 1; i < 6; ++i) {
        WalkWorld::Frame();
        EXPECT_EQ(crow->targetBrush(), crow->lastValidBrush()) << "frame " << i;
    }
    WalkWorld::Frame();
    EXPECT_EQ(crow->targetBrush(), At(0, 1));
}

TEST_F(CrowWorld, OffScreenTheCrowHoldsItsPlaceAndResumesItsStepOnScreen) {
    Cell(0, 0);
    Cell(0, 1);
    Cell(0, 2);
    AIController* crow = Crow("Crow", 0, 0);
    world.Settle();
    crow->SetCrowWalking();
    crow->WalkTo(At(0, 1));
    WalkWorld::Frames(5);
    // How far the step had got when the crow left the screen; the checks below compare against it.
    const float t = crow->interpT;
    ASSERT_GT(t, 0.0f);
    crow->SetOnScreen(false);
    WalkWorld::Frame();
    const Vector3 p = crow->transform()->position();
    EXPECT_EQ(p, crow->GetBetweenBrushPosition(t)) << "placed where its step stands";
    WalkWorld::Frames(40);
    // Compared exactly, because off screen the progress must not be touched at all. The position
    // gets a small tolerance, as it is computed from that progress.
    EXPECT_EQ(crow->interpT, t);
    EXPECT_EQ(crow->lastValidBrush(), At(0, 0));
    EXPECT_NEAR(glm::length(crow->transform()->position() - p), 0.0f, 1e-4f);
    crow->SetOnScreen(true);
    WalkWorld::Frames(2);
    // Progress continues from the held value; a step begun afresh would fall below it.
    EXPECT_GT(crow->interpT, t);
}

TEST_F(CrowWorld, PathCompleteBrushesStopThePatrol) {
    for (int z = 0; z < 4; ++z) Cell(0, z);
    AIController* crow = Crow("Crow", 0, 0, false);
    // One more tile lies beyond the marked one, so a crow that ignored the mark could walk on. On
    // arrival the crow sets ForceIdle itself, having been created without it.
    crow->PathCompleteNavPoints = {At(0, 2)};
    world.Settle();
    WalkWorld::Frames(200);
    EXPECT_TRUE(crow->ForceIdle);
    EXPECT_EQ(crow->lastValidBrush(), At(0, 2));
}

TEST_F(CrowWorld, ACrowWithoutABrushStaysUnplacedAndSaysSo) {
    Cell(0, 0);
    // Opened before the crow exists, so the error is caught whenever placement is tried.
    eng::LogCapture log;
    AIController* crow = Crow("Lost", 10, 10, false);
    world.Settle();
    WalkWorld::Frames(10);
    EXPECT_EQ(crow->lastValidBrush(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No nav brush for Lost"));
    // Resetting must also work without start brushes: the crow stays where it was created.
    crow->ResetToStart();
    EXPECT_EQ(crow->transform()->position(), Vector3(10.0f, 0.0f, 10.0f));
}

TEST_F(CrowWorld, ResetAndTeleportPutTheCrowOnItsBrushes) {
    for (int z = 0; z < 3; ++z) Cell(0, z);
    NavBrushComponent* pad = Cell(4, 0);
    AIController* crow = Crow("Crow", 0, 0, false);
    world.Settle();
    EXPECT_EQ(crow->startNav.get(), At(0, 0));
    // The crow faces +z, so its first target is the tile ahead.
    EXPECT_EQ(crow->startTargetNav.get(), At(0, 1));
    auto* teleport = GameObject::Create("Teleport")->AddComponent<CrowTeleport>();
    teleport->crow = crow;
    teleport->destinationBrush = pad;
    teleport->Teleport();
    // No frame runs between the call and the checks: brush and position both have to change at
    // once.
    EXPECT_EQ(crow->lastValidBrush(), pad);
    EXPECT_EQ(crow->transform()->position(), Vector3(4.0f, 0.0f, 0.0f));
    // Reset goes back to the brushes recorded when the crow was placed, not to the teleport's
    // destination.
    crow->ResetToStart();
    EXPECT_EQ(crow->lastValidBrush(), At(0, 0));
    EXPECT_EQ(crow->targetBrush(), At(0, 1));
}

TEST_F(CrowWorld, AllCrowsLookAtTurnsEveryCrowsTargetWithoutSwitchingLookingOn) {
    AIController* a = Crow("A", 0, 0);
    AIController* b = Crow("B", 1, 0);
    // Looking is switched off for this crow only. It must still receive the new target, and its
    // switch must stay off.
    b->StopLookingAtObject();
    auto* look = GameObject::Create("Look")->AddComponent<AllCrowsLookAt>();
    look->AllCrowsLookAtTarget();
    EXPECT_EQ(a->lookAtObjectTarget.get(), look->transform());
    EXPECT_EQ(b->lookAtObjectTarget.get(), look->transform());
    EXPECT_FALSE(b->lookAtObject);
}

// ---- melt ----------------------------------------------------------------------------------

TEST_F(CrowWorld, AMeltWaitsBehindAForcedScreamAndTheCrowVanishesWhenTheClipEnds) {
    Cell(0, 0);
    AIController* crow = Crow("Crow", 0, 0);
    eng::Animation* anim = CrowClips(crow);
    world.Settle();
    // Told to stand by the level first, as scripts do: it stands idle when the melt is asked for.
    crow->SetCrowIdle();
    ASSERT_EQ(crow->locoState(), State::LocoIdle);
    // The scream has to be forced before the melt is asked for, since the test is about a melt
    // that finds a scream in its way.
    crow->ForceScream();
    crow->TriggerMeltAndDestroy();
    WalkWorld::Frames(10);
    // Ten frames on, the crow is still there and the request is still pending, neither carried out
    // nor dropped.
    EXPECT_TRUE(crow->gameObject()->activeSelf());
    EXPECT_TRUE(crow->triggerMelt) << "the scream keeps the melt waiting";
    crow->ForceScreamOff();
    WalkWorld::Frames(2);
    ASSERT_EQ(crow->locoState(), State::LocoCustomAnim);
    EXPECT_TRUE(anim->IsPlaying("Melt"));
    int frames = 0;
    // The crow vanishes by being deactivated, not destroyed, which is why its object can still be
    // asked here and after the loop. The cap ends the loop if the melt never finishes.
    while (crow->gameObject()->activeSelf() && frames < 100) {
        EXPECT_TRUE(anim->IsPlaying("Melt") || crow->locoState() == State::LocoCustomAnim);
        WalkWorld::Frame();
        ++frames;
    }
    EXPECT_FALSE(crow->gameObject()->activeSelf());
    // Counting starts after the two frames run above, in which the melt may already have begun, so
    // the floor lies slightly under the clip's full length.
    EXPECT_GE(frames, 14) << "the quarter-second clip played out first";
}

// ---- eyes ------------------------------------------------------------------------------------

std::shared_ptr<eng::Material> EyeSheet(AIController* crow) {
    // The test keeps this material to read the texture offset that the crow writes. The two-by-two
    // texture is only a filler, as nothing here looks at its pixels.
    auto material = std::make_shared<eng::Material>("Unlit/Texture");
    material->SetTexture("_MainTex", std::make_shared<eng::Texture2D>(2, 2));
    auto* renderer = crow->gameObject()->AddComponent<eng::MeshRenderer>();
    renderer->SetMaterial(material);
    crow->mesh = renderer;
    return material;
}

TEST_F(CrowWorld, ABlinkRunsThroughTheSheetOnceAndOpensTheEyes) {
    AIController* crow = Crow("Crow", 0, 0);
    auto sheet = EyeSheet(crow);
    const float third = 1.0f / 3.0f;
    // Seven offsets in steps of a third, the same forwards and backwards: the eyes close over
    // three, are shut at the fourth and open again the way they came.
    const std::vector<eng::Vector2> expected = {{-third, third},  {-third, 0.0f}, {-third, -third}, {0.0f, third},
                                                {-third, -third}, {-third, 0.0f}, {-third, third}};
    crow->StartAmazedEyes();
    crow->UpdateTextureAnimation();
    // Amazed eyes hold one fixed picture of the sheet, and it is none of the blink's own.
    EXPECT_EQ(crow->frame, 7);
    EXPECT_EQ(sheet->GetTextureOffset("_MainTex"), eng::Vector2(0.0f, -third));
    // Leaving the amazed eyes blinks once at once, without the shared flag.
    crow->StopAmazedEyes();
    std::vector<eng::Vector2> seen;
    for (int i = 0; i < 60 && crow->textureAnimState != AIController::TextureAnimState::Normal; ++i) {
        // Only the clock moves; no world frame runs, so the eyes are updated exactly once per turn
        // of the loop.
        eng::Time::BeginFrame(WalkWorld::kFrame);
        crow->UpdateTextureAnimation();
        const eng::Vector2 o = sheet->GetTextureOffset("_MainTex");
        // One picture can last several updates, so repeats are dropped and the list holds each
        // change once.
        if (seen.empty() || seen.back() != o) seen.push_back(o);
    }
    EXPECT_EQ(crow->frame, -1);
    // The extra entry is the zero offset of the open eyes. This is an ASSERT because the loop
    // below indexes by the expected length.
    ASSERT_EQ(seen.size(), expected.size() + 1);
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(seen[k], expected[k]) << "frame " << k;
    EXPECT_EQ(seen.back(), eng::Vector2(0.0f)) << "open again";
}

TEST_F(CrowWorld, OnlyOneCrowStartsARandomBlinkAtATime) {
    std::vector<AIController*> crows;
    for (int k = 0; k < 4; ++k) crows.push_back(Crow("Crow" + std::to_string(k), k, 0));
    // A fixed seed makes the random blinks fall at the same updates in every run.
    eng::Random::Seed(7u);
    int blinks = 0;
    for (int i = 0; i < 3000; ++i) {
        eng::Time::BeginFrame(WalkWorld::kFrame);
        int blinking = 0;
        for (AIController* c : crows) {
            c->UpdateTextureAnimation();
            if (c->textureAnimState == AIController::TextureAnimState::Blink) ++blinking;
        }
        ASSERT_LE(blinking, 1) << "update " << i;
        // Adds up updates spent blinking, not separate blinks. It only proves that some blink
        // happened, without which the limit above would hold trivially.
        blinks += blinking;
    }
    EXPECT_GT(blinks, 0);
}

// The mark that a blink is running is shared by all crows. If its holder went away without
// clearing it, no other crow could start a random blink again, so both disabling and destroying
// must release it.
TEST_F(CrowWorld, ACrowThatGoesAwayMidBlinkFreesTheBlinkForTheOthers) {
    for (const bool destroy : {false, true}) {
        std::vector<AIController*> crows = {Crow("A", 0, 0), Crow("B", 1, 0)};
        eng::Random::Seed(3u);
        AIController* holder = nullptr;
        for (int i = 0; i < 5000 && !holder; ++i) {
            eng::Time::BeginFrame(WalkWorld::kFrame);
            for (AIController* c : crows) {
                c->UpdateTextureAnimation();
                // Keeps the first crow seen blinking; the rest of the round is still updated.
                if (!holder && c->textureAnimState == AIController::TextureAnimState::Blink) holder = c;
            }
        }
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(AIController::s_blinkInUse());
        if (destroy) eng::DestroyImmediate(holder->gameObject());
        else holder->gameObject()->SetActive(false);
        EXPECT_FALSE(AIController::s_blinkInUse()) << (destroy ? "destroyed" : "disabled");
        // Clears away both crows so the second round begins with a fresh pair. The holder may
        // already be destroyed, so its pointer is only compared here and used only where it was
        // merely disabled.
        for (AIController* c : crows)
            if (c != holder) eng::DestroyImmediate(c->gameObject());
        if (!destroy) eng::DestroyImmediate(holder->gameObject());
    }
}

// ---- scream -------------------------------------------------------------------------------------

struct ScreamCase {
    float squaredDistance;
    // Negative means the crow faces her: when she stands straight ahead, the direction from her to
    // the crow runs against its forward and the value is -1.
    float facing; // normalised(crow - her) . crow forward
    bool screams;
};

class ScreamGate : public CrowWorld, public ::testing::WithParamInterface<ScreamCase> {};

TEST_P(ScreamGate, TheHeroineCloseInFrontMakesTheCrowScream) {
    const ScreamCase& c = GetParam();
    AIController* crow = Crow("Crow", 0, 0);
    eng::Animation* anim = CrowClips(crow);
    // Placed five units away, too far to set off a scream while the world settles. Each row then
    // moves her into position.
    CharacterLocomotion* her = world.Heroine({0.0f, 0.0f, 5.0f});
    world.Settle();
    crow->transform()->SetPositionAndRotation(Vector3(0.0f), eng::math::Identity());
    // She stands ahead of the crow (+z) and to its side.
    const float d = std::sqrt(c.squaredDistance);
    const float side = std::sqrt(1.0f - c.facing * c.facing);
    // With the crow at the origin facing +z, this makes the dot product come out as the row's
    // value. For 2.24 and -0.3, d is about 1.497 and she stands near (1.43, 0, 0.45), ahead and
    // well to the side.
    her->transform()->SetPosition(Vector3(side * d, 0.0f, -c.facing * d));
    crow->UpdateUpperBodyDelta();
    EXPECT_EQ(anim->IsPlaying("ScreamDelta"), c.screams) << c.squaredDistance << " " << c.facing;
    // Whatever the outcome, no scream request may be left waiting for a later update.
    EXPECT_FALSE(crow->triggerScream);
}

// The first row just passes both limits. The others each fail: one at a squared distance of 2.25,
// one not far enough in front, and one close by but behind the crow.
INSTANTIATE_TEST_SUITE_P(Table, ScreamGate,
                         ::testing::Values(ScreamCase{2.24f, -0.3f, true}, ScreamCase{2.25f, -0.3f, false},
                                           ScreamCase{2.24f, -0.2f, false}, ScreamCase{1.0f, 0.5f, false}));

TEST_F(CrowWorld, ASittingIdleCrowScreamsSittingAndOthersOverlayTheChest) {
    AIController* sitter = Crow("Sitter", 0, 0);
    AIController* stander = Crow("Stander", 2, 0);
    eng::Animation* sitting = CrowClips(sitter);
    eng::Animation* standing = CrowClips(stander);
    GameObject* chest = GameObject::Create("Chest");
    // The standing crow's scream is laid over the chest, so this one needs a chest bone; the
    // sitter gets none.
    chest->transform()->SetParent(stander->transform());
    stander->chest = chest->transform();
    sitter->IdleSitting = true;
    sitter->TriggerScream();
    stander->TriggerScream();
    // TriggerScream is only a request; this update picks the clip and starts it.
    sitter->UpdateUpperBodyDelta();
    stander->UpdateUpperBodyDelta();
    EXPECT_TRUE(sitting->IsPlaying("SittingScream"));
    EXPECT_FALSE(sitting->IsPlaying("ScreamDelta"));
    EXPECT_TRUE(standing->IsPlaying("ScreamDelta"));
    // Layer 1 lies above the default layer 0, so the scream plays over the standing pose without
    // replacing it.
    EXPECT_EQ(standing->GetState("ScreamDelta")->layer(), 1);
}

} // namespace

namespace {

// ---- head -----------------------------------------------------------------------------------------

struct HeadCase {
    const char* name;
    // Crow and head both stand at the origin, so the same numbers serve as the world position.
    Vector3 target; // relative to the head
    bool turns;
};

class HeadLook : public CrowWorld, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadLook, TheHeadTurnsOnlyTowardATargetNearEnoughAndNotTooFarAside) {
    const HeadCase& c = GetParam();
    AIController* crow = Crow("Crow", 0, 0);
    GameObject* head = GameObject::Create("Head");
    // Keeps the head's local pose, which puts it exactly on the crow.
    head->transform()->SetParent(crow->transform(), false);
    crow->HeadBone = head->transform();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(c.target);
    crow->lookAtObjectTarget = target->transform();
    crow->headTurnSpeed = 1.0f; // no smoothing: one update shows the aim
    const eng::Quaternion before = head->transform()->rotation();
    crow->UpdateAutoHeadMovement();
    const float turned = eng::math::Angle(head->transform()->rotation(), before);
    // The threshold of one degree separates a real turn from rounding. The "ahead" target is off
    // to the side for this reason: at (1, 0, 3) it asks for about 18 degrees, while one straight
    // ahead would show no turn.
    EXPECT_EQ(turned > 1.0f, c.turns) << c.name << " turned " << turned;
}

INSTANTIATE_TEST_SUITE_P(Table, HeadLook,
                         ::testing::Values(HeadCase{"ahead", {1.0f, 0.0f, 3.0f}, true},
                                           HeadCase{"a hundred units away", {0.0f, 0.0f, 100.0f}, false},
                                           HeadCase{"behind", {0.0f, 0.0f, -3.0f}, false}),
                         CaseName<HeadCase>);

TEST_F(CrowWorld, TheHeadBlendsTowardItsAimByTheTurnSpeed) {
    AIController* crow = Crow("Crow", 0, 0);
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(crow->transform(), false);
    crow->HeadBone = head->transform();
    crow->lookAtObject = false;
    // The blend starts from the remembered direction, not from the bone, which still points
    // straight ahead. A fifth of 90 degrees is 18, which leaves 72.
    crow->prevLookDir = eng::math::Euler(0.0f, 90.0f, 0.0f);
    // Without a target the aim is the head's own pose: a fifth of the way there per update.
    crow->UpdateAutoHeadMovement();
    EXPECT_NEAR(eng::math::Angle(head->transform()->rotation(), eng::math::Identity()), 72.0f, 1.0f);
}

} // namespace
