// Particles drawn as squares facing the camera: where the squares lie for a
// turned viewer and a moved, turned system, and what reaches the screen.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/gl/ParticleGeometry.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace eng::gltest {
namespace {

// Playing on awake and emission are both off, so the particles in the system are the ones a test
// emits itself and vertex counts can be exact.
ParticleSystem* MakeSystem(ParticleSimulationSpace space, Vector3 position, Quaternion rotation) {
    GameObject* go = GameObject::Create("Sparks");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.simulationSpace = space;
    ps->emission.enabled = false;
    go->AddComponent<ParticleSystemRenderer>();
    return ps;
}

// Emits one particle that stays put: it has no velocity, and its 10 second life far outlasts the
// 1/60 second frames. The position is read in the system's simulation space, so the same value
// lands elsewhere for a moved system in local space than in world space.
void EmitAt(ParticleSystem& ps, Vector3 at, float size, Color color) {
    ParticleEmitParams p;
    p.position = at;
    p.velocity = Vector3(0.0f);
    p.startSize = size;
    p.startLifetime = 10.0f;
    p.startColor = color;
    ps.Emit(p, 1);
}

TEST(ParticleGeometry, SquaresSpanTheViewersAxesAroundEachParticle) {
    const Quaternion turn = math::Euler(0, 90, 0);
    struct Case {
        const char* name;
        ParticleSimulationSpace space;
        Vector3 expectedCentre;
    } cases[] = {
        // Local: (1, 0, 0) turned 90 degrees about y is (0, 0, -1), then moved by the object.
        {"local", ParticleSimulationSpace::Local, {5, 2, -1}},
        {"world", ParticleSimulationSpace::World, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem(c.space, {5, 2, 0}, turn);
        EmitAt(*ps, {1, 0, 0}, 2.0f, Color(1, 0, 0));
        const auto* r = ps->gameObject()->GetComponent<ParticleSystemRenderer>();
        // A viewer turned so that its right is world +z and its up world +y.
        const Vector3 right(0, 0, 1), up(0, 1, 0);
        const DrawTriangles tris = ParticleGeometry::Build(*r, right, up);
        ASSERT_EQ(tris.size(), 6u) << c.name;
        // Starts as a point at the first vertex, so the origin is not drawn into the box. With
        // size 2 the corners lie 1 unit either way along z and y from the centre, which gives the
        // extent (0, 2, 2).
        Bounds box(tris[0].position, Vector3(0.0f));
        for (const DrawVertex& v : tris) {
            box.Encapsulate(v.position);
            EXPECT_EQ(v.color, Color(1, 0, 0)) << c.name;
        }
        EXPECT_NEAR(glm::length(box.center - c.expectedCentre), 0.0f, 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(box.size() - Vector3(0, 2, 2)), 0.0f, 1e-5f) << c.name << ": flat across the view";
        EXPECT_TRUE(r->bounds().Contains(tris[2].position)) << c.name << ": the culling box holds the square";
    }
}

// Two separate ways to have nothing to draw: a renderer whose object has no particle system, and a
// system that has not emitted.
TEST(ParticleGeometry, NothingWithoutASystemOrParticles) {
    auto* alone = GameObject::Create("Alone")->AddComponent<ParticleSystemRenderer>();
    EXPECT_TRUE(ParticleGeometry::Build(*alone, {1, 0, 0}, {0, 1, 0}).empty());
    ParticleSystem* ps = MakeSystem(ParticleSimulationSpace::World, {0, 0, 0}, math::Identity());
    EXPECT_TRUE(ParticleGeometry::Build(*ps->gameObject()->GetComponent<ParticleSystemRenderer>(), {1, 0, 0}, {0, 1, 0})
                    .empty());
}

class GlParticleTest : public GlTest {};

TEST_F(GlParticleTest, LivingParticlesShowAsSquaresInTheirColour) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    ParticleSystem* ps = MakeSystem(ParticleSimulationSpace::World, {0, 0, 0}, math::Identity());
    EmitAt(*ps, {-2, 1, 0}, 1.0f, Color(0, 1, 0));
    EmitAt(*ps, {2, -1, 0}, 1.0f, Color(1, 0, 1));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-2, 1, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {2, -1, 0}), Color(1, 0, 1)));
    // The square around y = 1 with size 1 ends at y = 0.5, so a point at 0.2 must show the
    // background.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-2, 0.2f, 0}), Color(0, 0, 0))) << "a square no bigger than its size";
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), Color(0, 0, 0)));

    // The image already read does not follow the scene, so the cleared system needs another frame
    // and another read.
    ps->Clear();
    Frame();
    frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-2, 1, 0}), Color(0, 0, 0))) << "gone particles are not drawn";
}

} // namespace
} // namespace eng::gltest
