// Water: the shared clock, channel tiles, sections, floating pieces, the
// wheel spray and the sea mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/MoverAudio.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"
#include "game/particles/ParticleSystemScaler.h"
#include "game/water/GenerateWaterMesh.h"
#include "game/water/WaterManager.h"
#include "game/water/WaterMover.h"
#include "game/water/WaterNode.h"
#include "game/water/WaterSection.h"
#include "game/water/WaterWheelParticlePlayer.h"

namespace {

using eng::AudioCall;
using eng::AudioEvents;
using eng::GameObject;
using eng::Material;
using eng::Vector3;
using Mode = WaterNode::WaterMode;

// Steps small water scenes through the world by hand and checks what each frame leaves behind. A
// test builds its objects, sets their fields, advances time with Frame or Frames, then reads
// component state, material values or the recorded audio calls. The manager's clock drives the
// channel tiles, while sections keep their own fill, which the floating pieces, sounds and
// materials follow. Loops that build a scene per case reset the world first. Many frame lengths
// are binary fractions, so that sums of time stay exact.
void Frame(float dt) { eng::World::Get().RunFrame(dt); }
void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>("Unlit/Texture");
    m->SetName(name);
    return m;
}

// Gives every value sent so far for that parameter, in the order sent, so a test can compare the
// whole sequence.
std::vector<float> Parameters(const std::string& name) {
    std::vector<float> out;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::SetParameter && c.name == name) out.push_back(c.value);
    return out;
}

// Counts from the start of the recording and not since the last call, so an unchanged count means
// that nothing new was posted.
int Posts(const std::string& name, eng::AudioAction action) {
    int n = 0;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::Post && c.name == name && c.action == action) ++n;
    return n;
}

// ---- the shared clock ----

TEST(WaterManagerTest, QuarterCrossingsRaiseTheFlagForOneFrameAndTheClockWrapsPastOne) {
    auto* manager = GameObject::Create("Water")->AddComponent<WaterManager>();
    constexpr float dt = 0.02f;
    manager->waterSpeed = 37.0f; // 0 -> 0.74 in one frame
    Frame(dt);
    manager->waterSpeed = 1.0f;  // then 0.02 a frame
    Frame(dt);                   // reads 0.74 (from 0): two quarters crossed at once
    // The flag is a plain bool, so passing 0.25 and 0.5 in the same frame still raises it just
    // once.
    EXPECT_TRUE(manager->canStartFlowing());
    // The flag is judged on the value the frame began with, while waterScroll has already moved
    // on: 0.74 was read, and 0.76 is shown.
    EXPECT_NEAR(manager->waterScroll(), 0.76f, 1e-5f);
    Frame(dt);                   // 0.74 -> 0.76 crosses three quarters
    EXPECT_TRUE(manager->canStartFlowing());
    Frame(dt);                   // 0.76 -> 0.78 crosses none
    EXPECT_FALSE(manager->canStartFlowing());

    manager->waterSpeed = 9.5f;  // 0.80 -> 0.99
    Frame(dt);
    manager->waterSpeed = 1.0f;
    Frame(dt);                   // reads 0.99 (from 0.80); on to 1.01
    EXPECT_FALSE(manager->canStartFlowing());
    Frame(dt);                   // 0.99 -> 1.01 crosses the fourth quarter and wraps to 0.01
    EXPECT_TRUE(manager->canStartFlowing());
    // The 1.01 wraps to 0.01 and this frame's own 0.02 is added. The part past one is kept, not
    // cut to zero.
    EXPECT_NEAR(manager->waterScroll(), 0.03f, 1e-5f);
    Frame(dt);
    EXPECT_FALSE(manager->canStartFlowing());
}

TEST(WaterManagerTest, AClockThatLandsExactlyOnAQuarterCrossesItOnce) {
    auto* manager = GameObject::Create("Water")->AddComponent<WaterManager>();
    manager->waterSpeed = 1.0f;
    // Quarters and eighths are exact in binary, so the clock lands on 0.25 itself and not just
    // beside it.
    Frame(0.25f);  // 0 -> 0.25
    Frame(0.125f); // reads 0.25: lands on the first quarter
    EXPECT_TRUE(manager->canStartFlowing());
    Frame(0.125f); // from 0.25 on: no new crossing
    EXPECT_FALSE(manager->canStartFlowing());
}

// The offset is the clock's quarter less one, wrapping round: 0.0 lies in quarter 0 and gives 3,
// 0.6 lies in quarter 2 and gives 1. The fill level is the distance past the start of that
// quarter, so 0.6 - 0.5 gives 0.1.
TEST(WaterManagerTest, StartOffsetAndFillLevelFollowTheQuarterOfTheClock) {
    struct Case { float clock, fillLevel; int offset; };
    for (const Case c : {Case{0.0f, 0.0f, 3}, Case{0.3f, 0.05f, 0}, Case{0.6f, 0.1f, 1}, Case{0.8f, 0.05f, 2}}) {
        eng::World::Reset();
        auto* manager = GameObject::Create("Water")->AddComponent<WaterManager>();
        // One frame of 0.25 s at this speed brings the clock to the wanted value: 0.6 / 0.25 is
        // 2.4, and 2.4 x 0.25 is 0.6 again.
        manager->waterSpeed = c.clock / 0.25f;
        Frame(0.25f);
        SCOPED_TRACE(c.clock);
        EXPECT_NEAR(manager->waterScroll(), c.clock, 1e-6f);
        EXPECT_EQ(manager->StartGetOffset(), c.offset);
        EXPECT_NEAR(manager->waterFillLevel(), c.fillLevel, 1e-6f);
    }
}

TEST(WaterManagerTest, EachTileIdGetsItsOwnCopyOfTheScrollAndAppearMaterials) {
    auto* manager = GameObject::Create("Water")->AddComponent<WaterManager>();
    auto scroll = Named("Scroll");
    auto appear = Named("Appear");
    manager->waterScroll1 = scroll;
    manager->waterAppear = appear;
    Frame(0.02f);
    // After the first frame the field holds a copy under the same name, so the material that was
    // assigned is not the one being scrolled.
    EXPECT_NE(manager->waterScroll1, scroll);
    EXPECT_EQ(manager->waterScroll1->name(), "Scroll");
    EXPECT_EQ(manager->ScrollMaterial(3)->name(), "Scroll4");
    // Id 0 keeps the assigned appear material itself; the later ids get copies named with the id
    // plus one.
    EXPECT_EQ(manager->AppearMaterial(0), appear);
    EXPECT_EQ(manager->AppearMaterial(2)->name(), "Appear3");
    // Each id scrolls at its own offset, so two ids sharing one material would overwrite each
    // other's _Scroll.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(manager->ScrollMaterial(a), manager->ScrollMaterial(b));
}

// ---- channel tiles ----

class WaterChannelTest : public ::testing::Test {
protected:
    // Builds the chain source, A, B, with B as a pool. The manager comes first because Tile copies
    // its pointer, and only the outputNode links are set by hand.
    void SetUp() override {
        manager = GameObject::Create("Water")->AddComponent<WaterManager>();
        manager->waterScroll1 = Named("Scroll");
        manager->waterAppear = Named("Appear");
        manager->waterEmpty = Named("Empty");
        source = Tile("Source");
        source->isStartNode = true;
        a = Tile("A");
        b = Tile("B");
        b->type = WaterNode::WaterTileType::WaterPool;
        source->outputNode = a;
        a->outputNode = b;
    }

    WaterNode* Tile(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<eng::MeshRenderer>();
        auto* tile = go->AddComponent<WaterNode>();
        tile->waterManager = manager;
        return tile;
    }

    // Runs until the time (1/64 s frames, exact in binary).
    void RunTo(float seconds) {
        while (elapsed < seconds) Frame(kFrame), elapsed += kFrame;
    }
    // Returns the shared material itself, so comparing pointers tells which of the manager's
    // materials the tile shows.
    static std::shared_ptr<Material> Shown(WaterNode* tile) {
        return tile->GetComponent<eng::MeshRenderer>()->sharedMaterial();
    }

    static constexpr float kFrame = 1.0f / 64.0f;
    // Adds up over calls, so the argument of RunTo is a time since the start of the test and not a
    // duration. RunTo(0.4) stops after 26 frames, and RunTo(0.6) then adds 13 to reach 39. Frames
    // run without RunTo are not counted.
    float elapsed = 0.0f;
    WaterManager* manager = nullptr;
    WaterNode *source = nullptr, *a = nullptr, *b = nullptr;
};

TEST_F(WaterChannelTest, TheChainTakesIdsAndInputsAndShowsEmptyUntilTriggered) {
    RunTo(1.0f);
    // Only the outputs were linked, so the inputs and the ids 1 and 2 must come from walking the
    // chain.
    EXPECT_EQ(a->inputNode(), source);
    EXPECT_EQ(b->inputNode(), a);
    EXPECT_EQ(a->matID(), 1);
    EXPECT_EQ(b->matID(), 2);
    // By one second the clock has already passed a quarter, so it is the missing trigger that
    // keeps the tiles empty.
    for (WaterNode* tile : {source, a, b}) {
        EXPECT_EQ(tile->waterMode(), Mode::WaterEmpty);
        EXPECT_EQ(Shown(tile), manager->waterEmpty);
    }
}

TEST_F(WaterChannelTest, ATriggeredChannelFillsTileByTileOnTheQuarters) {
    source->OnTrigger();
    // The clock runs 0.5 a second: its quarters fall every 0.5 s.
    RunTo(0.4f);
    // The trigger only arms the source. After 26 frames the clock stands near 0.2, short of the
    // first quarter.
    EXPECT_FALSE(source->isFlowing);
    EXPECT_EQ(a->waterMode(), Mode::WaterEmpty);

    RunTo(0.6f); // past the first quarter: the source flows, the next tile fills
    EXPECT_TRUE(source->isFlowing);
    EXPECT_EQ(source->matID(), 0); // the clock was in its second quarter
    EXPECT_EQ(Shown(source), manager->ScrollMaterial(0));
    EXPECT_EQ(a->waterMode(), Mode::WaterFilling);
    EXPECT_EQ(Shown(a), manager->AppearMaterial(1));
    // A began just after 0.5 s and gains about 0.5 a second, so by 0.6 s it holds only around
    // 0.05.
    EXPECT_LT(a->waterLevel(), 0.25f);
    EXPECT_EQ(b->waterMode(), Mode::WaterEmpty);

    RunTo(1.2f); // A has banked a quarter and goes on; B starts behind it
    // B waits until A has banked a quarter, which happens near 1.0 s; by 1.2 s A is at about 0.35.
    EXPECT_GE(a->waterLevel(), 0.25f);
    EXPECT_LT(a->waterLevel(), 0.5f);
    EXPECT_EQ(b->waterMode(), Mode::WaterFilling);
    // The appear strip shows the level of the frame before, a quarter on, short of its end.
    EXPECT_NEAR(manager->AppearMaterial(1)->GetFloat("_Scroll"), std::min(a->waterLevel() + 0.25f, 0.745f), 0.01f);

    RunTo(1.6f); // A is half full and scrolls a quarter behind the source
    // Half full is where a channel tile changes from the appear strip to the scrolling material; A
    // gets there near 1.5 s.
    EXPECT_EQ(a->waterMode(), Mode::WaterScrolling);
    EXPECT_EQ(Shown(a), manager->ScrollMaterial(1));
    // Each id sits a quarter behind the one before it: id 0 adds 1.0 to the clock and id 1 adds
    // 0.75, which keeps the pattern continuous from tile to tile.
    EXPECT_FLOAT_EQ(manager->ScrollMaterial(1)->GetFloat("_Scroll"), 0.75f + manager->waterScroll());
    EXPECT_FLOAT_EQ(manager->ScrollMaterial(0)->GetFloat("_Scroll"), 1.0f + manager->waterScroll());

    RunTo(3.0f); // the pool fills and stays on its appear material
    EXPECT_GE(b->waterLevel(), 0.5f);
    // B passes half at about 2 s, but being a pool it does not switch to a scroll material as A
    // did.
    EXPECT_EQ(Shown(b), manager->AppearMaterial(2));
    EXPECT_TRUE(source->isFlowing);
}

TEST_F(WaterChannelTest, AChannelThatLoopsOnItselfIsReportedAndTakenOnce) {
    // Closes the ring, so a walk that only stopped at a missing output would never end.
    b->outputNode = source;
    eng::LogCapture log;
    RunTo(0.1f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "loops back on itself"));
    // The ids are those of the open chain, so going round the ring did not number a tile twice.
    EXPECT_EQ(a->matID(), 1);
    EXPECT_EQ(b->matID(), 2);
}

// ---- sections ----

TEST(WaterSectionTest, FillsAtItsRateWhileOnAndDrainsToExactlyZero) {
    auto* section = GameObject::Create("Basin")->AddComponent<WaterSection>();
    // The default rate fills 0.25 in a frame of 1/32 s, which is 8 a second, so the fourth frame
    // reaches full and the fifth shows the clamp at one.
    section->StartFlow();
    constexpr float dt = 1.0f / 32.0f; // 0.125 s is four frames
    Frames(3, dt);
    EXPECT_FLOAT_EQ(section->fillAmount, 0.75f);
    Frame(dt);
    EXPECT_FLOAT_EQ(section->fillAmount, 1.0f);
    Frame(dt);
    EXPECT_FLOAT_EQ(section->fillAmount, 1.0f);
    section->StopFlow();
    // Each frame now takes away 3/32, or 0.09375. Ten frames leave 0.0625, so the eleventh would
    // go below zero and must be clamped; the check below is therefore exact.
    section->unFillSpeed = 3.0f; // not a whole number of frames
    Frames(20, dt);
    EXPECT_EQ(section->fillAmount, 0.0f);
}

TEST(WaterSectionTest, InflowComesDownTheChainOrFromAParentPastHalfFull) {
    struct Case { bool childOn, parentOn, threshold; float parentFill; bool inflow; };
    const Case cases[] = {
        {true, true, false, 0.0f, true},   // both on
        {true, false, false, 1.0f, false}, // the parent's supply is off
        {false, true, false, 1.0f, false}, // the child's own is off
        {true, false, true, 0.6f, true},   // past half: the parent's supply does not matter
        {true, true, true, 0.5f, false},   // exactly half is not past it
    };
    for (const Case& c : cases) {
        // Each case needs a fresh world, or the sections of the case before would still be in it.
        eng::World::Reset();
        auto* parent = GameObject::Create("Upper")->AddComponent<WaterSection>();
        auto* child = GameObject::Create("Lower")->AddComponent<WaterSection>();
        child->parentWaterSection = parent;
        child->isEnabled = c.childOn;
        parent->isEnabled = c.parentOn;
        parent->fillChildrenAfterTheshold = c.threshold;
        // No frame is run after this: hasInFlow works from the fields as they stand when it is
        // called.
        parent->fillAmount = c.parentFill;
        EXPECT_EQ(child->hasInFlow(), c.inflow) << c.childOn << c.parentOn << c.threshold << c.parentFill;
    }
}

TEST(WaterSectionTest, ALoopOfParentsIsReportedOnceAndGivesNoWater) {
    auto* a = GameObject::Create("A")->AddComponent<WaterSection>();
    auto* b = GameObject::Create("B")->AddComponent<WaterSection>();
    a->parentWaterSection = b;
    b->parentWaterSection = a;
    // Both supplies are on, so only the loop itself can make the answer false.
    a->isEnabled = b->isEnabled = true;
    eng::LogCapture log;
    EXPECT_FALSE(a->hasInFlow());
    // Asked a second time to show that the error is logged once, although the answer stays false.
    EXPECT_FALSE(a->hasInFlow());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST(WaterSectionTest, AnUnmutedSectionLoopsItsSoundWithTheFillAndMutingStopsIt) {
    auto* section = GameObject::Create("Basin")->AddComponent<WaterSection>();
    section->audioAmplitude = 0.5f;
    section->StartFlow();
    // Two frames bring the fill to 0.5 before the sound is allowed, so the first value sent after
    // unmuting belongs to 0.75.
    Frames(2, 1.0f / 32.0f);
    EXPECT_EQ(Posts(WaterSection::waterLoopEvent, eng::AudioAction::Play), 0); // muted by default

    section->UnmuteAudio();
    Frames(2, 1.0f / 32.0f);
    // Two audible frames give one Play: the loop is started once and afterwards only its parameter
    // is updated.
    EXPECT_EQ(Posts(WaterSection::waterLoopEvent, eng::AudioAction::Play), 1);
    // The value is the fill after that frame's step, times the amplitude: 0.375, then 0.5. Having
    // exactly two entries also shows that nothing was sent while muted.
    EXPECT_EQ(Parameters(eng::EventParameterName(WaterSection::waterLoopEvent, "fillAmount")), (std::vector<float>{0.5f * 0.75f, 0.5f * 1.0f}));

    section->MuteAudio();
    EXPECT_EQ(Posts(WaterSection::waterLoopEvent, eng::AudioAction::Stop), 1);
    EXPECT_FALSE(AudioEvents::IsActive(WaterSection::waterLoopEvent, section->gameObject()));
    section->MuteAudio(); // nothing left to stop
    EXPECT_EQ(Posts(WaterSection::waterLoopEvent, eng::AudioAction::Stop), 1);
}

TEST(WaterSectionTest, TheFillReachesTheInstantiatorsCopies) {
    GameObject* go = GameObject::Create("Basin");
    go->SetActive(false); // the instantiator copies when it awakes
    auto* inst = go->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = Named("Water");
    auto* section = go->AddComponent<WaterSection>();
    // The null entry stands for an unset slot in the list, which the section has to step over.
    section->materialInstantiators = {inst, nullptr};
    go->SetActive(true);
    section->StartFlow();
    Frames(2, 1.0f / 32.0f);
    // Two frames of 0.25 each. The value is read from the copy, since that is the material the
    // instantiator hands out.
    EXPECT_FLOAT_EQ(inst->instantiatedMaterial()->GetFloat("_FillAmount"), 0.5f);
}

// ---- floating pieces ----

class WaterMoverTest : public ::testing::Test {
protected:
    // The end points are 4 units apart, so the raft's height is four times the fill. The audio
    // sits on the raft, the object that is moved, and not on the object that holds the mover.
    void SetUp() override {
        nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
        GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
        section = GameObject::Create("Basin")->AddComponent<WaterSection>();
        GameObject* low = GameObject::Create("Low");
        GameObject* high = GameObject::Create("High");
        high->transform()->SetPosition({0, 4, 0});
        GameObject* raft = GameObject::Create("Raft");
        audio = raft->AddComponent<MoverAudio>();
        audio->audioEvent = "Raft";
        mover = GameObject::Create("Float")->AddComponent<WaterMover>();
        mover->waterSection = section;
        mover->startPoint = low->transform();
        mover->endPoint = high->transform();
        mover->target = raft->transform();
        mover->useNavReconfig = true;
    }
    float RaftY() const { return mover->target->position().y; }

    NavManager* nav = nullptr;
    WaterSection* section = nullptr;
    MoverAudio* audio = nullptr;
    WaterMover* mover = nullptr;
};

TEST_F(WaterMoverTest, APieceRidesTheFillAndTheGraphIsRescannedOnceWhenTheWaterSettles) {
    Frames(3, 1.0f / 32.0f);
    EXPECT_FALSE(nav->_scanWhenReady); // empty from the start: no rescan

    section->StartFlow();
    Frame(1.0f / 32.0f);
    // One frame fills a quarter, and the raft has followed within that same frame: 0.25 x 4 is 1.
    EXPECT_FLOAT_EQ(RaftY(), 1.0f);
    // The water is still rising, so the rescan has to wait; scanning now would record a position
    // the raft is about to leave.
    EXPECT_FALSE(mover->hasDoneNavReconfig);
    Frames(3, 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(RaftY(), 4.0f);
    EXPECT_TRUE(nav->_scanWhenReady);
    // Lowered by hand, so that a second request would show up as the flag being raised again.
    nav->_scanWhenReady = false;
    Frames(5, 1.0f / 32.0f);
    EXPECT_FALSE(nav->_scanWhenReady); // still full: no more rescans
}

TEST_F(WaterMoverTest, AFrameWithoutTimeGivesTheMoverAudioNoSpeedThatIsNotANumber) {
    section->StartFlow();
    // Slower than the default, so the section is only at 0.125 after two frames and the raft still
    // has room to jump.
    section->fillSpeed = 2.0f;
    Frames(2, 1.0f / 32.0f);
    // The frames below still run, but scaled time stands still, so a speed taken as distance over
    // time would divide by zero.
    eng::Time::SetTimeScale(0.0f);
    // Takes the raft from 0.5 up to 2.0 while no time passes.
    section->fillAmount = 0.5f; // the piece moves in a frame of no time
    Frames(2, 1.0f / 32.0f);
    // The scale is global, so it has to be put back. The two frames after it also cover the first
    // speeds sent once time moves again.
    eng::Time::SetTimeScale(1.0f);
    Frames(2, 1.0f / 32.0f);
    const std::vector<float> speeds = Parameters(eng::EventParameterName("Raft", "dragSpeed"));
    // Without this, the loop below would pass on an empty list.
    EXPECT_FALSE(speeds.empty());
    for (float v : speeds) EXPECT_TRUE(std::isfinite(v)) << v;
}

// ---- wheel spray ----

TEST(WaterWheelTest, TheWheelAngleComesFromItsUpVectorRoundTheWholeTurn) {
    GameObject* wheel = GameObject::Create("Wheel");
    // The angles past 180 matter most: the bare angle between two up vectors would give 160 for
    // 200 and 60 for 300.
    for (float z : {0.0f, 30.0f, 90.0f, 150.0f, 200.0f, 300.0f}) {
        wheel->transform()->SetRotation(eng::math::Euler({0, 0, z}));
        EXPECT_NEAR(WaterWheelParticlePlayer::WheelAngle(*wheel->transform()), z, 1e-3f) << z;
    }
}

TEST(WaterWheelTest, TheSprayPlaysOnlyWithInflowWhileTheBucketIsInsideItsArc) {
    auto* section = GameObject::Create("Channel")->AddComponent<WaterSection>();
    GameObject* wheel = GameObject::Create("Wheel");
    auto* spray = GameObject::Create("Spray")->AddComponent<eng::ParticleSystem>();
    auto* player = GameObject::Create("Bucket")->AddComponent<WaterWheelParticlePlayer>();
    player->target = spray;
    player->waterSection = section;
    player->wheel = wheel->transform();
    player->idx = 2;            // its arc starts at 100 - 45 = 55 degrees
    player->angleOffs = 100.0f;
    player->angleRange = 40.0f; // and ends at 95
    // The player judges the wheel during a frame, so each new angle needs one frame before
    // playing() can be read.
    auto at = [&](float angle) {
        wheel->transform()->SetRotation(eng::math::Euler({0, 0, angle}));
        Frame(0.02f);
    };
    // 70 lies inside the arc from 55 to 95, so only the missing inflow holds the spray back.
    at(70.0f);
    EXPECT_FALSE(player->playing()); // no water yet
    section->StartFlow();
    at(70.0f);
    EXPECT_TRUE(player->playing());
    EXPECT_TRUE(spray->isPlaying());
    at(100.0f);
    EXPECT_FALSE(player->playing());
    // Leaving the arc stops the particle system itself and not only the player's own flag.
    EXPECT_FALSE(spray->isPlaying());
    // Below the start of the arc, where the last step was past its end, so both limits are
    // covered.
    at(50.0f);
    EXPECT_FALSE(player->playing());
}

// ---- the sea ----

GenerateWaterMesh* Sea(int width, int height, bool fade = false) {
    GameObject* go = GameObject::Create("Sea");
    go->SetActive(false); // the grid is sized when the sea awakes
    go->AddComponent<eng::MeshFilter>();
    go->AddComponent<eng::MeshRenderer>();
    auto* sea = go->AddComponent<GenerateWaterMesh>();
    sea->width = width;
    sea->height = height;
    sea->useFadeout = fade;
    go->SetActive(true);
    Frame(0.02f);
    return sea;
}

TEST(GenerateWaterMeshTest, TheSeaSprayTakesItsWidthAndDepthFromTheSea) {
    eng::LogCapture log;
    GenerateWaterMesh* sea = Sea(40, 30);
    auto material = std::make_shared<Material>("Unlit/Color");
    material->SetFloat("_Depth", 2.5f);
    // Swapped in before the spray is activated, so the spray sees this depth when it awakes.
    sea->GetComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    GameObject* go = GameObject::Create("Spray");
    go->SetActive(false);
    go->AddComponent<eng::ParticleSystem>();
    auto* spray = go->AddComponent<ParticleSystemScaler>();
    spray->waterMeshGenerator = sea;
    go->SetActive(true);
    Frame(0.02f);
    EXPECT_EQ(spray->_worldWidth, 40.0f);
    // The height of the spray comes from the material's _Depth of 2.5, not from the 30 cells of
    // the grid.
    EXPECT_EQ(spray->_worldHeight, 2.5f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST(GenerateWaterMeshTest, TheDefaultSeaHasSixVerticesACellWithTheCornerHeightsInTheirColours) {
    GenerateWaterMesh* sea = Sea(56, 56, true);
    const auto& mesh = sea->GetComponent<eng::MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    // 56 x 56 cells with six vertices each make 18816, a third of that is 6272 triangles, and the
    // height field has one more point than cells along each side.
    EXPECT_EQ(sea->numVerts(), 18816);
    EXPECT_EQ(mesh->vertexCount(), 18816);
    EXPECT_EQ(mesh->triangleCount(), 6272);
    EXPECT_EQ(sea->heightField.size(), 57u * 57u);

    // The cell at x = 3, z = 5 starts at vertex (3 x 56 + 5) x 6.
    const std::size_t first = (3 * 56 + 5) * 6;
    auto H = [&](float x, float z) { return sea->GetHeightAtPoint({x, 0, z}); };
    // Every vertex carries the heights of all three corners of its triangle, its own first in the
    // first row. Alpha numbers the six vertices of a cell in steps of a tenth.
    const float expected[6][4] = {{H(3, 5), H(3, 6), H(4, 5), 0.0f}, {H(3, 5), H(3, 6), H(4, 5), 0.1f},
                                  {H(3, 5), H(3, 6), H(4, 5), 0.2f}, {H(4, 6), H(4, 5), H(3, 6), 0.3f},
                                  {H(4, 6), H(4, 5), H(3, 6), 0.4f}, {H(4, 6), H(4, 5), H(3, 6), 0.5f}};
    const Vector3 corners[6] = {{3, 0, 5}, {3, 0, 6}, {4, 0, 5}, {4, 0, 6}, {4, 0, 5}, {3, 0, 6}};
    for (int v = 0; v < 6; ++v) {
        const eng::Color c = mesh->colors()[first + v];
        // The mesh itself stays flat, with y at zero and empty normals; the heights travel only in
        // the colours.
        EXPECT_EQ(mesh->vertices()[first + v], corners[v]);
        EXPECT_FLOAT_EQ(c.r, expected[v][0]);
        EXPECT_FLOAT_EQ(c.g, expected[v][1]);
        EXPECT_FLOAT_EQ(c.b, expected[v][2]);
        EXPECT_FLOAT_EQ(c.a, expected[v][3]);
        EXPECT_EQ(mesh->normals()[first + v], Vector3(0.0f));
    }
    // UVs over the smaller side.
    EXPECT_FLOAT_EQ(mesh->uv()[first + 3].x, 4.0f / 56.0f);
    // Vertex 3 of the cell is the corner x = 4, z = 6, which gives 4/56 and 6/56.
    EXPECT_FLOAT_EQ(mesh->uv()[first + 3].y, 6.0f / 56.0f);
}

TEST(GenerateWaterMeshTest, HeightsMixSlopeSineAndTheFieldWithItsRowStride) {
    GenerateWaterMesh* sea = Sea(4, 3);
    ASSERT_EQ(sea->heightField.size(), 5u * 4u);
    // Every entry holds its own index, so the sampled height shows which entry was read.
    for (std::size_t i = 0; i < sea->heightField.size(); ++i) sea->heightField[i] = static_cast<float>(i);
    // Index floor(x) + floor(z) x (width - 1).
    const float h = sea->GetHeightAtPoint({2.5f, 0, 2.0f});
    // Slope 0.475, sine about 0.04 and field 0.56: the entry read is 2 + 2 x 3 = 8.
    EXPECT_FLOAT_EQ(h, 2.5f / 4.0f * 0.76f + std::sin(2.0f * 0.3f) * 0.07f + 8.0f * 0.07f);
    // The far corner of a tall grid stays inside the field.
    GenerateWaterMesh* tall = Sea(2, 30);
    EXPECT_TRUE(std::isfinite(tall->GetHeightAtPoint({2, 0, 30})));
}

// The mask is the distance to the nearest edge over the fade width of eight cells, capped at one.
// At x = 4 that is 4/8; at z = 52 the far edge is 4 cells away, which gives 0.5 again.
TEST(GenerateWaterMeshTest, TheEdgeFadeReachesOneEightCellsInAndAFadeOfNoCellsIsOpaque) {
    GenerateWaterMesh* sea = Sea(56, 56, true);
    struct Case { float x, z, mask; };
    for (const Case c : {Case{0, 28, 0.0f}, Case{4, 28, 0.5f}, Case{8, 28, 1.0f}, Case{28, 28, 1.0f},
                         Case{30, 52, 0.5f}, Case{56, 56, 0.0f}})
        EXPECT_FLOAT_EQ(sea->GetMaskValue(c.x, c.z), c.mask) << c.x << "," << c.z;
    sea->fadeoutAmount = 0;
    // A width of zero would otherwise be a division by zero; the point that was half faded above
    // is now fully opaque.
    EXPECT_EQ(sea->GetMaskValue(4, 28), 1.0f);
}

TEST(GenerateWaterMeshTest, AGridWithoutCellsIsReportedAndLeftEmpty) {
    // Opened before the sea is built, because the report is made while the sea is being set up.
    eng::LogCapture log;
    GenerateWaterMesh* sea = Sea(0, 10);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "the sea is left empty"));
    // The mesh still exists and merely has no vertices, so the renderer and other readers have
    // something to hold.
    EXPECT_EQ(sea->GetComponent<eng::MeshFilter>()->sharedMesh()->vertexCount(), 0);
    // With no width, the slope term would be 0 / 0, so the height has to be answered without it.
    EXPECT_EQ(sea->GetHeightAtPoint({0, 0, 0}), 0.0f);
}

} // namespace
