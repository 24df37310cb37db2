// The drop shadow: the strip's layout, the height model over stairs, the
// per-row fade, and following the heroine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "game/nav/NavBrushComponent.h"
#include "WalkWorld.h"

namespace {

using eng::Vector3;
using Type = NavBrushComponent::Type;

TEST(DropShadowMesh, IsAStripOfSevenRowsAlongZWithTwelveTriangles) {
    const std::shared_ptr<eng::Mesh> m = DropShadow::BuildMesh(0.5f);
    ASSERT_EQ(m->vertexCount(), 14);
    EXPECT_EQ(m->vertices()[0], Vector3(-0.5f, 0.0f, -0.5f));
    EXPECT_EQ(m->vertices()[1], Vector3(0.5f, 0.0f, -0.5f));
    EXPECT_NEAR(m->vertices()[6].z, 0.0f, 1e-6f);
    EXPECT_EQ(m->vertices()[13], Vector3(0.5f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(m->uv()[12].y, 12.0f / 13.0f);
    EXPECT_EQ(m->uv()[13].x, 1.0f);
    ASSERT_EQ(m->triangleCount(), 12);
    const std::vector<int> t = m->triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(std::vector<int>(t.end() - 6, t.end()), (std::vector<int>{10, 11, 12, 12, 11, 13}));
    for (const eng::Color& c : m->colors()) EXPECT_EQ(c, eng::Color::White());
}

TEST(DropShadowFade, FullFacingTheCameraGoneEdgeOnAndNeverNaN) {
    struct Case {
        float intensity, normalDotForward, alpha;
    };
    for (const Case c : {Case{1.0f, -1.0f, 1.0f}, Case{1.0f, -0.29f, 0.0f}, Case{1.0f, 0.0f, 0.0f},
                         Case{1.0f, 0.5f, 0.0f}, Case{1.0f, 1.0f, 0.0f}, Case{0.5f, -1.0f, 0.5f},
                         // The ladder-out intensity can go below 0 or above 1.
                         Case{-0.4f, -1.0f, 0.0f}, Case{1.7f, -1.0f, 1.0f}}) {
        const float a = DropShadow::RowAlpha(c.intensity, c.normalDotForward);
        EXPECT_FALSE(std::isnan(a)) << c.normalDotForward;
        EXPECT_NEAR(a, c.alpha, 1e-6f) << c.intensity << " " << c.normalDotForward;
    }
}

class DropShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.Tile("A", {0, 0, 0}, Type::Flat, {}, {{-0.5f, 0, 0}, {0.5f, 0, 0}});
        s = world.Tile("S", {1, 0.5f, 0}, Type::Stairs, {}, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
        s->normal = {-0.7071068f, 0.7071068f, 0.0f};
        far = world.Tile("Far", {6, 3, 0}, Type::Stairs, {}, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
        far->normal = {-0.7071068f, 0.7071068f, 0.0f};
        her = world.Heroine({0, 0, 0});
        eng::GameObject* child = eng::GameObject::Create("Shadow");
        child->transform()->SetParent(her->transform(), false);
        child->AddComponent<eng::MeshFilter>();
        shadow = child->AddComponent<DropShadow>();
        world.Settle();
    }
    WalkWorld world;
    NavBrushComponent *a = nullptr, *s = nullptr, *far = nullptr;
    CharacterLocomotion* her = nullptr;
    DropShadow* shadow = nullptr;
};

TEST_F(DropShadowTest, TheHeightModelBendsOverASlopeAndIsFlatWithoutAJoin) {
    ASSERT_EQ(her->shadow(), shadow);
    struct Case {
        NavBrushComponent *from, *to;
        float t, height;
    };
    const std::vector<Case> cases = {
        {a, a, 0.3f, 0.0f},    // flat to flat
        {a, s, 0.4f, -0.5f},   // on the floor: the slope's edge toward it lies half a unit below its centre
        {a, s, 0.6f, -0.3f},   // on the slope: the edge height fades toward its centre
        {a, s, 0.75f, 0.0f},   // at the slope's centre
        {a, far, 0.4f, 0.0f},  // no joining boundary: nothing to measure against
        {far, a, 0.6f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(shadow->getRelHightAtNodePos(c.from, c.to, c.t), c.height, 1e-5f)
            << c.from->objectName() << "->" << c.to->objectName() << " at " << c.t;
    EXPECT_FALSE(DropShadow::findConnectionBoundaryPos(far, a).has_value());
    ASSERT_TRUE(DropShadow::findConnectionBoundaryPos(s, a).has_value());
    EXPECT_LT(glm::length(*DropShadow::findConnectionBoundaryPos(s, a) - Vector3(0.5f, 0, 0)), 1e-5f);
}

TEST_F(DropShadowTest, ItLiesUnderHerTowardTheCameraFlatAndFullOnTheFloor) {
    WalkWorld::Frame();
    const Vector3 forward = world.camera->transform()->forward();
    // Without a shadow root her root is taken half a unit above her: the shadow lies at her feet, 0.3 toward the camera.
    EXPECT_LT(glm::length(shadow->transform()->position() - (her->transform()->position() - forward * 0.3f)), 1e-5f);
    for (const Vector3& v : shadow->verts()) EXPECT_EQ(v.y, 0.0f);
    // A floor seen from 45 degrees up: n . forward = -0.707, full intensity.
    for (const eng::Color& c : shadow->colors()) EXPECT_NEAR(c.a, 1.0f, 1e-6f);
    const eng::Mesh* m = shadow->mesh->sharedMesh().get();
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->colors()[0].a, 1.0f, 1e-6f);
}

} // namespace
