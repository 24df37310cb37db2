// The island's small items: the sea's splash pool and its tap point, the
// fruit's fall and respawn, the berry's catching spot, the bell and the
// planting spot.
#include <gtest/gtest.h>

#include "TimeFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/timeperiod/BellRinger.h"
#include "game/timeperiod/BerryPositionTrigger.h"
#include "game/timeperiod/FruitDropper.h"
#include "game/timeperiod/PlantTreeTrigger.h"
#include "game/timeperiod/SeaTap.h"
#include "game/timeperiod/Splash.h"

using eng::GameObject;
using eng::Vector3;

namespace {

class IslandItemsTest : public TimeFixture {
protected:
    // The sea gets a template object instead of a ready pool. The tests read splashes after a call
    // to Frames(), so a test that needs the pool has to run a frame first.
    SeaTap* Sea() {
        GameObject* tmpl = At("SplashTemplate", {0, 0, 0});
        Splash* splash = tmpl->AddComponent<Splash>();
        GameObject* sea = At("SeaPlane", {0, 0, 0});
        sea->AddComponent<eng::BoxCollider>();
        auto* tap = sea->AddComponent<SeaTap>();
        tap->splashPrefab = splash;
        return tap;
    }
};

} // namespace

TEST_F(IslandItemsTest, TheSplashesAreUsedInTurnAndAFourthTapReusesTheFirst) {
    SeaTap* sea = Sea();
    Frames();
    ASSERT_EQ(sea->splashes.size(), 3u);
    const Vector3 at[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The slots are filled in the order 0, 1, 2, 0. The fourth point therefore overwrites the
    // first in slot 0, and nextSplash ends at 1.
    for (const Vector3& p : at) sea->Splash(p);
    EXPECT_EQ(sea->splashes[0]->transform()->position(), at[3]);
    EXPECT_EQ(sea->splashes[1]->transform()->position(), at[1]);
    EXPECT_EQ(sea->splashes[2]->transform()->position(), at[2]);
    EXPECT_EQ(sea->nextSplash, 1);

    eng::LogCapture log;
    sea->nextSplash = 7;  // a stored index past a shorter pool
    // Index 7 does not fit a pool of 3, so the call has to report it and fall back to slot 0
    // without reading past the end.
    sea->Splash({5, 0, 0});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "outside its 3 splashes"));
    EXPECT_EQ(sea->splashes[0]->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(IslandItemsTest, TheTapPointLiesOnTheWaterSteppedBackAndAFlatRayMisses) {
    SeaTap* sea = Sea();
    sea->transform()->SetPosition({0, 2, 0});
    Frames();
    // The start value differs from the expected point on each axis, so a hit that left a
    // coordinate unwritten would show.
    Vector3 point{9, 9, 9};
    ASSERT_TRUE(sea->SplashPoint({{1, 10, 1}, {0, -1, 0}}, point));
    // The ray points straight down at a sea of height 2. Stepping back along it means going up,
    // and 2.9 is 0.9 above the water.
    EXPECT_NEAR(point.y, 2.9f, 1e-5f);
    EXPECT_NEAR(point.x, 1.0f, 1e-5f);
    // This ray runs level with the water at height 10 and can't meet it, so the call returns
    // false.
    EXPECT_FALSE(sea->SplashPoint({{0, 10, 0}, {0, 0, 1}}, point));
    EXPECT_EQ(point, Vector3(1, 2.9f, 1));  // untouched by the miss
}

TEST_F(IslandItemsTest, TheFruitFallsWhenTappedAndRespawnsFourSecondsAfterTheSea) {
    SeaTap* sea = Sea();
    GameObject* fruitGo = At("Fruit", {0, 5, 0});
    auto* body = fruitGo->AddComponent<eng::Rigidbody>();
    auto* sphere = fruitGo->AddComponent<eng::SphereCollider>();
    sphere->isTrigger = true;
    auto* fruit = fruitGo->AddComponent<FruitDropper>();
    Frames();
    // Before the tap the fruit hangs without gravity inside a wide sphere of radius 4. The tap
    // turns gravity on and shrinks the sphere to 1, and the respawn has to undo both.
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(sphere->radius, 4.0f);

    fruit->Trigger();
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(sphere->radius, 1.0f);
    // The fall is not simulated: the fruit is set down by hand and the contact with the sea is
    // reported by a direct call.
    fruitGo->transform()->SetPosition({2, 0.2f, 3});
    fruit->OnTriggerEnter(*sea->gameObject()->GetComponent<eng::Collider>());
    // The splash takes x and z from the fruit but not its height of 0.2; with the sea at 0 it
    // appears at height 1.
    EXPECT_EQ(sea->splashes[0]->transform()->position(), Vector3(2, 1, 3));
    // Four seconds are 240 frames. About 234 run here, so the fruit is still in its fallen state;
    // the next dozen or so carry it past the mark.
    Frames(int(3.9f / kFrame));
    EXPECT_EQ(sphere->radius, 1.0f);
    Frames(int(0.2f / kFrame));
    EXPECT_EQ(sphere->radius, 4.0f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(fruitGo->transform()->position(), Vector3(0, 5, 0));
}

TEST_F(IslandItemsTest, TheBerryIsCaughtOnlyAtRestAfterItsFallAndNearTheSpot) {
    // Gravity tells a berry that has fallen from one still hanging. The second row has the right
    // place without the fall, the third has the fall but lies 1 away, so the catching distance is
    // between 0.5 and 1.
    struct Case { bool gravity; Vector3 at; bool caught; } cases[] = {
        {true, {0.5f, 0, 0}, true}, {false, {0.5f, 0, 0}, false}, {true, {1, 0, 0}, false}};
    for (const Case& c : cases) {
        GameObject* berry = At("Berry", c.at);
        auto* body = berry->AddComponent<eng::Rigidbody>();
        // A kinematic body stays where it was put even with gravity on, so the distance in the row
        // still holds when the spot looks at it.
        body->isKinematic = true;
        body->useGravity = c.gravity;
        auto* spot = At("BerryTreeTrigger", {0, 0, 0})->AddComponent<BerryPositionTrigger>();
        auto* lock = At("Lock", {5, 0, 0})->AddComponent<TestDragger>();
        spot->fruit = body;
        spot->dragger = lock;
        Frames();
        EXPECT_EQ(spot->berryCaught, c.caught) << c.at.x << (c.gravity ? " falling" : " waiting");
        // Catching the berry also switches the dragger off; a refused berry leaves it usable.
        EXPECT_EQ(lock->enabled(), !c.caught);
        // The objects of one case are put out of play, and a frame is run, before the next case
        // builds its own under the same names.
        berry->SetActive(false);
        spot->gameObject()->SetActive(false);
        lock->gameObject()->SetActive(false);
        Frames();
    }
}

namespace {

class BellTest : public TimeFixture {
protected:
    // The bell is not handed the spot. The frame at the end lets it find the spot by itself, which
    // the first bell test asserts.
    void SetUp() override {
        TimeFixture::SetUp();
        spot = At("BerryTreeTrigger", {0, 0, 0})->AddComponent<BerryPositionTrigger>();
        GameObject* bellGo = At("BellContainer", {0, 0, 0});
        Clips(bellGo, "Ring", 0.5f);
        bell = bellGo->AddComponent<BellRinger>();
        bell->berryDoorway = Clips(At("BerryDoor", {0, 0, 0}), "Open", 1.0f);
        pickup = Figure("Pickup");
        shrug = Figure("Shrug");
        bell->manPickupBerry = pickup;
        bell->manShrug = shrug;
        bell->fruit = berry = At("Berry", {0, 0, 0});
        Frames();
    }
    GameObject* Figure(const char* name) {
        GameObject* figure = At(name, {0, 0, 0});
        Clips(figure, name, 1.0f);
        // A figure starts hidden, so seeing it active later means that the bell has brought it
        // out.
        figure->SetActive(false);
        return figure;
    }
    // Rings and waits until the figure has gone back in (the door waits 2 + 2 s, the figure 1 s).
    void Ring(bool* sawShrug = nullptr, bool* sawPickup = nullptr) {
        bell->Trigger();
        // Six seconds outlast the waits named above. A figure is out for just part of that time,
        // so each frame is sampled and a flag once set stays set; the caller has to clear it
        // before ringing again.
        for (int i = 0; i < int(6.0f / kFrame); ++i) {
            Frames();
            if (sawShrug) *sawShrug = *sawShrug || shrug->activeSelf();
            if (sawPickup) *sawPickup = *sawPickup || pickup->activeSelf();
        }
    }

    BerryPositionTrigger* spot = nullptr;
    BellRinger* bell = nullptr;
    GameObject *pickup = nullptr, *shrug = nullptr, *berry = nullptr;
};

} // namespace

TEST_F(BellTest, WithoutTheBerryTheFigureShrugsAndTheBellRingsAgain) {
    ASSERT_EQ(bell->trigger.get(), spot);
    bool shrugged = false, picked = false;
    Ring(&shrugged, &picked);
    EXPECT_TRUE(shrugged);
    EXPECT_FALSE(picked);
    EXPECT_FALSE(shrug->activeSelf());
    // A shrug leaves everything as it was: the bell is free again, the stage is open and the berry
    // is still there.
    EXPECT_FALSE(bell->animActive);
    EXPECT_FALSE(bell->stageComplete);
    EXPECT_TRUE(berry->activeSelf());
}

TEST_F(BellTest, WithTheBerryCaughtTheFigureTakesItAndTheBellFallsSilent) {
    // The catch is set by hand, since the berry of this fixture has no Rigidbody for the spot to
    // judge.
    spot->berryCaught = true;
    bool shrugged = false, picked = false;
    Ring(&shrugged, &picked);
    EXPECT_TRUE(picked);
    EXPECT_FALSE(shrugged);
    EXPECT_TRUE(bell->stageComplete);
    // Unlike after a shrug, the flag stays up once the berry is taken, and the ring below brings
    // out neither figure.
    EXPECT_TRUE(bell->animActive);
    EXPECT_FALSE(berry->activeSelf());

    picked = false;
    Ring(&shrugged, &picked);  // silent now
    EXPECT_FALSE(picked);
    EXPECT_FALSE(shrugged);
}

TEST_F(BellTest, ThePlantingRunsOnceWhenTheRollerRestsInTheSpotAfterTheBell) {
    GameObject* spotGo = At("PlantSpot", {4, 0, 0});
    spotGo->AddComponent<eng::BoxCollider>()->isTrigger = true;
    auto* plant = spotGo->AddComponent<PlantTreeTrigger>();
    // The roller lies in the spot from the start, so the unfinished bell stage is what holds the
    // planting back at first.
    auto* roller = At("Roller", {4, 0, 0})->AddComponent<TestDragger>();
    plant->roller = roller;
    plant->treeDoorway = Clips(At("TreeDoor", {0, 0, 0}), "Open", 1.0f);
    plant->manPlantBerry = Figure("Planter");
    Frames();
    ASSERT_EQ(plant->ringer.get(), bell);
    EXPECT_FALSE(plant->animActive);  // the bell stage is not done yet

    bell->stageComplete = true;
    Frames();
    EXPECT_TRUE(plant->animActive);
    Frames(int(1.5f / kFrame));
    EXPECT_FALSE(roller->enabled());  // locked while the figure plants
    // The wait also ends when its frame limit runs out, so the stage has to be checked again
    // afterwards.
    FramesUntil([&] { return plant->stageComplete; });
    EXPECT_TRUE(plant->stageComplete);
    EXPECT_TRUE(roller->enabled());
}
