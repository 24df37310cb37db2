// The rooms' smaller effects: the roof's two planes, the pair of sliding
// masks, the background's colour blends and the bounds trigger that re-arms.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/nsided/NSidedBackground.h"
#include "game/nsided/NSidedMaskController.h"
#include "game/nsided/NSidedRoofClip.h"
#include "game/nsided/SequencePlayerTrigger.h"

using eng::Color;
using eng::GameObject;
using eng::Vector3;
using eng::Vector4;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Advances the world at 60 frames a second. The background tests use their own Run() instead,
// because they need a step that adds up without rounding.
void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

::testing::AssertionResult Near(Vector4 x, Vector4 y) {
    if (glm::length(x - y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x.x << ", " << x.y << ", " << x.z << ", " << x.w << ") is not ("
                                         << y.x << ", " << y.y << ", " << y.z << ", " << y.w << ")";
}

TEST(NSidedRoofClip, EachPlaneIsItsTransformsUnitUpThroughItsPosition) {
    auto* mats = GameObject::Create("Roof")->AddComponent<MaterialInstantiator>();
    mats->materialToSearchFor = std::make_shared<eng::Material>();
    // Called by hand so that the instance exists before the first frame, in which the roof writes
    // its planes to it.
    mats->Awake();
    auto* roof = GameObject::Create("RoofClip")->AddComponent<NSidedRoofClip>();
    roof->mats = {mats};
    GameObject* left = GameObject::Create("L");
    left->transform()->SetPosition({0, 0, 2});
    left->transform()->SetEulerAngles({90, 0, 0}); // up turns to +z
    GameObject* right = GameObject::Create("R");
    right->transform()->SetPosition({3, 4, 0});
    right->transform()->SetEulerAngles({0, 0, -90}); // up turns to +x
    roof->planeL = left->transform();
    roof->planeR = right->transform();
    Frames();
    eng::Material* m = mats->instantiatedMaterial().get();
    // The last component is up · position. For the left plane that is (0, 0, 1) · (0, 0, 2) = 2,
    // and for the right one (1, 0, 0) · (3, 4, 0) = 3: the 4 lies along the plane and does not
    // count.
    EXPECT_TRUE(Near(m->GetVector("_Plane"), {0, 0, 1, 2}));
    EXPECT_TRUE(Near(m->GetVector("_Plane2"), {1, 0, 0, 3}));
}

class MaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent's offset of 10 puts the masks at (10, 0, 2) and (10, 0, -2) in the world, so
        // mixing up local and world positions would show in the results.
        GameObject* parent = GameObject::Create("Masks");
        parent->transform()->SetPosition({10, 0, 0});
        a = Mask("A", parent, {0, 0, 2});
        b = Mask("B", parent, {0, 0, -2});
        // Each mask needs the other to compare distances with, so the links can only be made once
        // both exist.
        a->otherMask = b;
        b->otherMask = a;
        GameObject* camObject = GameObject::Create("Cam");
        camera = camObject->AddComponent<eng::Camera>();
        a->cam = b->cam = camera;
    }
    static NSidedMaskController* Mask(const char* name, GameObject* parent, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go->AddComponent<NSidedMaskController>();
    }
    NSidedMaskController* a = nullptr;
    NSidedMaskController* b = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(MaskTest, TheMaskNearerTheCameraSlidesAwayAlongTheView) {
    // Eight units along the view direction, about -5.66 in x and in z.
    const Vector3 slide = Vector3{-0.70710677f, 0, -0.70710677f} * 8.0f;
    struct Case {
        Vector3 camera;
        bool aSlides, bSlides;
    } cases[] = {{{10, 0, 20}, true, false}, {{10, 0, -20}, false, true}, {{30, 0, 0}, true, true}};
    for (const Case& c : cases) {
        camera->transform()->SetPosition(c.camera);
        Frames();
        // The expected place is the resting place plus at most one slide, though the cases share
        // the same masks: slides must not add up from frame to frame, and a mask no longer nearer
        // must return. The tie in the third case also holds only between resting places, since B
        // has slid in the case before.
        EXPECT_EQ(glm::length(a->transform()->position() - (Vector3{10, 0, 2} + (c.aSlides ? slide : Vector3{0}))) <
                      1e-4f,
                  true)
            << "A, camera at z " << c.camera.z;
        EXPECT_EQ(glm::length(b->transform()->position() - (Vector3{10, 0, -2} + (c.bSlides ? slide : Vector3{0}))) <
                      1e-4f,
                  true)
            << "B, camera at z " << c.camera.z;
        // The largest possible value is the square root of 2, about 1.414, so 1.4 allows roughly 8
        // degrees of error.
        EXPECT_GT(glm::dot(a->transform()->forward(), Vector3{-1, 0, -1}), 1.4f) << "faces the view";
    }
}

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Background");
        renderer = go->AddComponent<eng::MeshRenderer>();
        shared = std::make_shared<eng::Material>();
        renderer->SetSharedMaterial(shared);
        background = go->AddComponent<NSidedBackground>();
        background->targetMeshRenderer = renderer;
        background->colorA = {1, 0, 0, 1};
        background->colorB = {0, 1, 0, 1};
        background->colorC = {0, 0, 1, 1};
        // Ten frames of 1/64 s, 0.15625 s in all, which a float holds exactly.
        background->blendTimeB = 10 * kExactFrame;
        // One frame runs before each test, so that targetMaterial is set by the time Shown() and
        // Written() dereference it.
        Run();
    }
    Vector4 Shown() const { return background->targetMaterial->GetColor("_Colour").ToVector(); }
    // Tells a colour that was never set from one that was set to some default, which reading the
    // value could not do.
    bool Written() const { return background->targetMaterial->HasColor("_Colour"); }
    // Frames of a binary fraction, so that ten of them use up the blend exactly.
    static constexpr float kExactFrame = 1.0f / 64.0f;
    static void Run(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kExactFrame);
    }
    std::shared_ptr<eng::Material> shared;
    eng::MeshRenderer* renderer = nullptr;
    NSidedBackground* background = nullptr;
};

TEST_F(BackgroundTest, ABlendRunsLinearlyAndEndsOnTheDestinationExactly) {
    EXPECT_NE(background->targetMaterial, shared) << "the renderer's own copy";
    background->StartBlending_To_B();
    Run(5);
    // Five of ten frames is half the blend: half of red colorA plus half of green colorB.
    EXPECT_TRUE(Near(Shown(), {0.5f, 0.5f, 0, 1}));
    Run(5);
    // Compared without tolerance: the last step has to land on colorB itself, not on a rounded mix
    // close to it.
    EXPECT_EQ(background->targetMaterial->GetColor("_Colour"), (Color{0, 1, 0, 1}));
    // A colour no blend could produce, so one further write by the background would be seen.
    background->targetMaterial->SetColor("_Colour", {9, 9, 9, 9});
    Run(2);
    EXPECT_TRUE(Near(Shown(), {9, 9, 9, 9})) << "the blend is over: nothing more is written";
}

TEST_F(BackgroundTest, NothingIsWrittenWithoutABlendAndAnImmediateColourEndsOne) {
    Run(3);
    EXPECT_FALSE(Written()) << "blendTimer 0";
    background->StartBlending_To_B();
    Run(2);
    background->SetColorC_Immediate();
    // Checked before another frame runs, so the immediate colour has to be written within the
    // call.
    EXPECT_EQ(background->targetMaterial->GetColor("_Colour"), (Color{0, 0, 1, 1}));
    // Two frames of the blend were used and these three make five of its ten, so a blend to B
    // still running would show here.
    Run(3);
    EXPECT_EQ(background->targetMaterial->GetColor("_Colour"), (Color{0, 0, 1, 1})) << "the blend was replaced";
}

TEST(SequencePlayerTrigger, FiresOnEnteringAndAgainOnlyAfterLeaving) {
    struct Probe : SequencePlayerTrigger {
        // Counts the calls in place of playing, so the test can tell one firing on entry from one
        // in each frame spent inside.
        void PlaySound() override { ++fired; }
        int fired = 0;
    };
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({5, 0, 0});
    GameObject* zone = GameObject::Create("Zone");
    // Centred on the zone at the origin, the box reaches from -1 to 1 on each axis: 0.5 is inside,
    // 3 and 5 are outside.
    zone->AddComponent<eng::BoxCollider>()->size = {2, 2, 2};
    auto* trigger = zone->AddComponent<Probe>();
    trigger->player = player->transform();
    struct Step {
        Vector3 at;
        bool triggered;
        int fired;
    } steps[] = {{{5, 0, 0}, false, 0}, {{0.5f, 0, 0}, true, 1}, {{0, 0, 0.5f}, true, 1},
                 {{3, 0, 0}, false, 1}, {{0, 0, 0}, true, 2}};
    for (const Step& s : steps) {
        player->transform()->SetPosition(s.at);
        Frames();
        EXPECT_EQ(trigger->triggered, s.triggered) << s.at.x << ", " << s.at.z;
        EXPECT_EQ(trigger->fired, s.fired) << s.at.x << ", " << s.at.z;
    }
}

TEST(SequencePlayerTrigger, WithoutAColliderItSaysSoAndNeverFires) {
    // Created before the component, so the message is caught whether it comes when the component
    // is added or in a later frame.
    eng::LogCapture log;
    auto* trigger = GameObject::Create("Zone")->AddComponent<SequencePlayerTrigger>();
    trigger->player = GameObject::Create("Player")->transform();
    Frames(2);
    // Neither object is moved, so the player stands at the zone's own position, and still nothing
    // fires without a collider to give bounds.
    EXPECT_FALSE(trigger->triggered);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no collider"));
}

} // namespace
