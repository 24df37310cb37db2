// The spinner: idle turn, impulses and their clamp, the decay, and its own colour.
#include <gtest/gtest.h>

#include <memory>

#include "PieceFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Spinner.h"
#include "game/touch/GameTouch.h"

using eng::Vector3;

namespace {

class SpinnerTest : public PieceFixture {
protected:
    Spinner* Make(eng::GameObject** turning = nullptr) {
        auto* go = At("Spinner", {0, 0, 0});
        auto* s = go->AddComponent<Spinner>();
        auto* t = At("Top", {0, 0, 0}, go);
        // The tilt about x and z is not zero, so a spin that overwrote all three angles instead of
        // changing only y would be noticed.
        t->transform()->SetLocalEulerAngles({20.0f, 0.0f, 10.0f});
        s->target = t->transform();
        s->colorA = {0, 0, 0, 1};
        s->colorB = {1, 0.5f, 0, 1};
        // The spinner and its mesh both start with the shared source. The first frames must swap
        // both over to the spinner's own copy.
        s->mat = source;
        // Starting at the lowest speed leaves nothing to decay, so the speed changes only when a
        // test touches the spinner or alters its limits.
        s->speed = s->minSpeed;  // at rest
        auto* r = At("Mesh", {0, 0, 0}, go)->AddComponent<eng::MeshRenderer>();
        r->SetSharedMaterial(source);
        s->renderers.emplace_back(r);
        if (turning) *turning = t;
        return s;
    }
    std::shared_ptr<eng::Material> source = std::make_shared<eng::Material>();
};

TEST_F(SpinnerTest, TurnsAtItsIdleSpeedInItsOwnColour) {
    eng::GameObject* top = nullptr;
    Spinner* a = Make(&top);
    Spinner* b = Make();
    Frames(10);
    Vector3 angles = top->transform()->localEulerAngles();
    EXPECT_NEAR(angles.y, 20.0f, 1e-3f) << "2 degrees a frame over 10 frames";
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 10.0f, 1e-3f);
    eng::Color c = a->mat->color();
    // The colour is mixed from colorA to colorB by speed over top speed, here 2 / 12. Red goes
    // from 0 to 1 and gives 2 / 12, green goes from 0 to 0.5 and gives 1 / 12.
    EXPECT_NEAR(c.r, 2.0f / 12.0f, 1e-5f);
    EXPECT_NEAR(c.g, 1.0f / 12.0f, 1e-5f);
    EXPECT_NE(a->mat, source) << "a copy, the source untouched";
    EXPECT_NE(a->mat, b->mat) << "spinners do not share colours";
    EXPECT_EQ(a->renderers.front()->sharedMaterial(), a->mat);
}

TEST_F(SpinnerTest, TouchesAddImpulsesClampedToTheTopSpeedThenDecay) {
    Spinner* s = Make();
    Frames();
    GameTouch touch(0);
    for (int i = 0; i < 3; ++i) s->OnTouchBegan(touch);
    // Each touch adds 5 to the idle 2, which makes 17. The top speed of 12 is not applied in the
    // touch but in the next frame.
    EXPECT_FLOAT_EQ(s->speed, 17.0f);
    Frames();
    EXPECT_FLOAT_EQ(s->speed, 12.0f);
    // An even fall of 10 over 120 frames is about 0.083 a frame, so 118 frames leave about 2.17,
    // still above the 2.05 asked for.
    Frames(118);
    EXPECT_GT(s->speed, 2.05f) << "not yet back a frame before 2 s";
    Frames(2);
    EXPECT_NEAR(s->speed, 2.0f, 1e-4f) << "12 falls to 2 in 2 s";
    Frames();
    EXPECT_EQ(s->speed, 2.0f) << "and lands on it exactly";
}

TEST_F(SpinnerTest, SpeedLimitsOutOfOrderOrZeroStayFinite) {
    // With the limits swapped, the top speed of 12 wins over the minimum of 20, and 12 / 12 gives
    // 1. A top speed of 0 would mean dividing by zero for the mix, which has to come out as 0.
    struct Case {
        float minSpeed, maxSpeed, speed, interp;
    } cases[] = {{20.0f, 12.0f, 12.0f, 1.0f}, {2.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        Spinner* s = Make();
        s->minSpeed = c.minSpeed;
        s->maxSpeed = c.maxSpeed;
        Frames(200);
        EXPECT_FLOAT_EQ(s->speed, c.speed) << c.minSpeed << " " << c.maxSpeed;
        EXPECT_FLOAT_EQ(s->interp, c.interp);
        EXPECT_TRUE(std::isfinite(s->mat->color().r));
    }
}

} // namespace
