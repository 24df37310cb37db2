// Debug drawing: registration, the pool of on-screen line renderers, the
// circle facing the camera, and items ageing out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/RenderDebug.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;

constexpr float kFrame = 0.25f; // exact in binary, so ages compare exactly

// Runs one whole world frame, in which queued items are drawn, age by a quarter second and may
// leave.
void Frame() { eng::World::Get().RunFrame(kFrame); }

// In a development build the component registers itself as soon as it is added, so the static
// drawing calls can reach it without a frame being run first.
RenderDebug* MakeRenderDebug() { return GameObject::Create("RenderDebug")->AddComponent<RenderDebug>(); }

// Compares with a small tolerance, because points turned by a camera's rotation carry rounding
// errors.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Every drawing entry point, once.
void DrawOneOfEach() {
    // The last argument of each call is the timeout, and for the spheres the one before it is the
    // radius. A registered instance ends up with five items, one for each call.
    RenderDebug::DrawLine(Vector3(0), Vector3(1), Color::White(), 1.0f);
    RenderDebug::DrawRay(Vector3(0), Vector3(1), Color::White(), 1.0f);
    RenderDebug::DrawSphere(Vector3(0), Color::White(), 1.0f, 1.0f);
    RenderDebug::DrawOnScreenSphere(Vector3(0), Color::White(), 1.0f, 1.0f);
    RenderDebug::Add(std::make_shared<RenderDebugLine>(), 1.0f);
}

// The debug drawing runs in development builds only; these tests run as one,
// whatever the build type.
class RenderDebugTest : public ::testing::Test {
protected:
    // Must come before a RenderDebug is made, because the component looks at this flag when it
    // awakes and does not register without it.
    void SetUp() override { eng::Application::SetDevelopmentBuild(true); }
};

// ---- registration -------------------------------------------------------------------

TEST_F(RenderDebugTest, WithoutAnInstanceEveryCallDoesNothing) {
    // Confirms that the missing instance, and not the build type, is what stops the drawing here.
    ASSERT_TRUE(eng::Application::isDevelopmentBuild());
    EXPECT_FALSE(RenderDebug::isDrawing());
    DrawOneOfEach();
    EXPECT_EQ(RenderDebug::instance(), nullptr);
    // No pooled object appeared anywhere.
    EXPECT_EQ(GameObject::Find("LineRenderer0"), nullptr);
    // The argument includes inactive objects, so a pooled renderer that was made and then switched
    // off would be found too.
    EXPECT_TRUE(eng::FindObjectsOfType<eng::LineRenderer>(true).empty());
}

TEST_F(RenderDebugTest, AReleaseBuildNeverRegistersAndDrawsNothing) {
    // Cleared before the component is made, so the registration itself is refused. The next test
    // clears it afterwards, which leaves the instance registered but idle.
    eng::Application::SetDevelopmentBuild(false);
    RenderDebug* debug = MakeRenderDebug();
    EXPECT_EQ(RenderDebug::instance(), nullptr);
    DrawOneOfEach();
    EXPECT_TRUE(debug->items().empty());
    EXPECT_TRUE(debug->lineRenderers().empty());
}

TEST_F(RenderDebugTest, ARegisteredInstanceIgnoresCallsOnceTheBuildIsNoLongerDevelopment) {
    RenderDebug* debug = MakeRenderDebug();
    ASSERT_EQ(RenderDebug::instance(), debug);
    eng::Application::SetDevelopmentBuild(false);
    DrawOneOfEach();
    EXPECT_TRUE(debug->items().empty());
    EXPECT_TRUE(debug->lineRenderers().empty());

    // The instance kept its place all along, so drawing resumes without a new registration. The
    // five items are those of this second round, as the earlier calls queued nothing.
    eng::Application::SetDevelopmentBuild(true);
    DrawOneOfEach();
    EXPECT_EQ(debug->items().size(), 5u);
}

TEST_F(RenderDebugTest, TheLatestAwakeRegistersAndOnlyItsOwnDestructionClearsTheSlot) {
    RenderDebug* first = MakeRenderDebug();
    EXPECT_EQ(RenderDebug::instance(), first);
    RenderDebug* second = MakeRenderDebug();
    EXPECT_EQ(RenderDebug::instance(), second);

    // The first instance has already been replaced, so its destruction must leave the slot to the
    // second one. Clearing it regardless would stop the drawing while a live instance exists.
    eng::DestroyImmediate(first->gameObject());
    EXPECT_EQ(RenderDebug::instance(), second);
    eng::DestroyImmediate(second->gameObject());
    EXPECT_EQ(RenderDebug::instance(), nullptr);
    EXPECT_FALSE(RenderDebug::isDrawing());
    DrawOneOfEach(); // nothing to draw into, nothing breaks
}

// ---- queued items ---------------------------------------------------------------------

TEST_F(RenderDebugTest, LinesAndRaysAreQueuedWithTheirEndsAndTimeout) {
    RenderDebug* debug = MakeRenderDebug();
    const Color red(1, 0, 0);
    RenderDebug::DrawLine({1, 2, 3}, {4, 5, 6}, red, 2.0f);
    // A ray is given by its start and a direction, not by its end. From (1, 2, 3) along (0, 10, 0)
    // it ends at (1, 12, 3), and it is queued as an ordinary line.
    RenderDebug::DrawRay({1, 2, 3}, {0, 10, 0}, red, 0.5f);
    ASSERT_EQ(debug->items().size(), 2u);

    // The queue holds items through their base type, so the ends of a line can be read only after
    // a cast.
    auto* line = dynamic_cast<RenderDebugLine*>(debug->items()[0].get());
    auto* ray = dynamic_cast<RenderDebugLine*>(debug->items()[1].get());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(line->to, Vector3(4, 5, 6));
    EXPECT_EQ(line->timeout, 2.0f);
    EXPECT_EQ(ray->from, Vector3(1, 2, 3));
    EXPECT_EQ(ray->to, Vector3(1, 12, 3));
    EXPECT_EQ(ray->color, red);
    EXPECT_FALSE(ray->onScreen);
    // Off-screen items use no line renderer.
    EXPECT_EQ(line->lineRenderer, nullptr);
    EXPECT_TRUE(debug->lineRenderers().empty());
}

// An item leaves when its age is greater than its timeout, not when it is equal. With 0.5 it stays
// through ages 0.25 and 0.5 and goes at 0.75, while -1 is exceeded at the first frame.
TEST_F(RenderDebugTest, ItemsLeaveOnceTheirAgeExceedsTheTimeout) {
    RenderDebug* debug = MakeRenderDebug();
    auto once = std::make_shared<RenderDebugLine>();
    auto half = std::make_shared<RenderDebugLine>();
    auto sphere = std::make_shared<RenderDebugSphere>();
    // Has to be set before the item is queued, as that is when a renderer is handed out.
    sphere->onScreen = true;
    EXPECT_EQ(once->timeout, -1.0f); // until queued
    RenderDebug::Add(once, -1.0f);
    RenderDebug::Add(half, 0.5f);
    RenderDebug::Add(sphere, 0.5f);
    ASSERT_EQ(debug->items().size(), 3u);

    Frame(); // age 0.25: the -1 item was drawn once and is gone
    ASSERT_EQ(debug->items().size(), 2u);
    Frame(); // age 0.5: not yet past the timeout
    EXPECT_EQ(debug->items().size(), 2u);
    ASSERT_NE(sphere->lineRenderer, nullptr);
    EXPECT_TRUE(sphere->lineRenderer->gameObject()->activeSelf());
    Frame(); // age 0.75
    EXPECT_TRUE(debug->items().empty());
    // The test's own pointer keeps the sphere alive after it has left the queue. Its renderer
    // still exists too, merely switched off and ready for another item.
    EXPECT_FALSE(sphere->lineRenderer->gameObject()->activeSelf());
}

// Two frames pass before queuing, so the item starts at age 0.5 and the next frame takes it to
// 0.75, past its 0.6. Counted from the queuing it would be 0.25 and the item would stay.
TEST_F(RenderDebugTest, AnItemAgesFromWhenItWasMadeNotWhenItWasQueued) {
    RenderDebug* debug = MakeRenderDebug();
    auto early = std::make_shared<RenderDebugLine>();
    Frame();
    Frame();
    RenderDebug::Add(early, 0.6f);
    EXPECT_FLOAT_EQ(early->age(), 0.5f);
    Frame(); // age 0.75
    EXPECT_TRUE(debug->items().empty());
}

// ---- the pool of on-screen renderers -----------------------------------------------------

TEST_F(RenderDebugTest, PooledRenderersAreMadeWhenAllAreBusyAndReusedAfterExpiry) {
    RenderDebug* debug = MakeRenderDebug();
    // Set before the first on-screen item, because the pooled renderers take over this material.
    debug->lineMaterial = std::make_shared<eng::Material>("Unlit/Color");

    // The timeouts differ on purpose: after one frame the age of 0.25 is past 0 but not past 1, so
    // just the first renderer becomes free.
    RenderDebug::DrawOnScreenSphere({0, 0, 0}, Color::White(), 1.0f, 0.0f);
    RenderDebug::DrawOnScreenSphere({1, 0, 0}, Color::White(), 1.0f, 1.0f);
    ASSERT_EQ(debug->lineRenderers().size(), 2u);
    // Plain pointers are kept to prove later that the very same object is used again. They stay
    // valid because expiry switches a pooled object off and does not destroy it.
    GameObject* pooled0 = debug->lineRenderers()[0].get();
    GameObject* pooled1 = debug->lineRenderers()[1].get();
    ASSERT_NE(pooled0, nullptr);
    ASSERT_NE(pooled1, nullptr);
    EXPECT_EQ(pooled0->name(), "LineRenderer0");
    EXPECT_EQ(pooled1->name(), "LineRenderer1");
    for (GameObject* go : {pooled0, pooled1}) {
        EXPECT_EQ(go->transform()->parent(), debug->transform());
        EXPECT_TRUE(go->activeSelf());
        auto* line = go->GetComponent<eng::LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->sharedMaterial(), debug->lineMaterial);
    }
    EXPECT_EQ(debug->items()[0]->lineRenderer.get(), pooled0->GetComponent<eng::LineRenderer>());

    Frame(); // the first (timeout 0) expires; its object goes back to the pool
    EXPECT_FALSE(pooled0->activeSelf());
    EXPECT_TRUE(pooled1->activeSelf());

    // Made by hand and not through DrawOnScreenSphere, so that the test holds the item and can ask
    // which renderer it was given.
    auto next = std::make_shared<RenderDebugSphere>(Vector3(5, 0, 0), 1.0f, Color::White());
    next->onScreen = true;
    RenderDebug::Add(next, 1.0f);
    // The pool does not grow, since the inactive first object is taken before a new one is made.
    EXPECT_EQ(debug->lineRenderers().size(), 2u);
    EXPECT_EQ(next->lineRenderer.get(), pooled0->GetComponent<eng::LineRenderer>());
    EXPECT_TRUE(pooled0->activeSelf());

    // Both busy again: a third is made, named by its place in the pool.
    RenderDebug::DrawOnScreenSphere({0, 0, 0}, Color::White(), 1.0f, 1.0f);
    ASSERT_EQ(debug->lineRenderers().size(), 3u);
    EXPECT_EQ(debug->lineRenderers()[2]->name(), "LineRenderer2");
}

// The onScreen flag alone earns an item a renderer, whatever its kind. A line then writes no
// points into it, so the position count stays 0, yet the pooled object is in use.
TEST_F(RenderDebugTest, AnOnScreenLineTakesARendererButDrawsNothingIntoIt) {
    RenderDebug* debug = MakeRenderDebug();
    auto line = std::make_shared<RenderDebugLine>(Vector3(0), Vector3(1), Color::White());
    line->onScreen = true;
    RenderDebug::Add(line, 1.0f);
    ASSERT_NE(line->lineRenderer, nullptr);
    EXPECT_EQ(line->lineRenderer->positionCount(), 0);
    EXPECT_EQ(debug->lineRenderers().size(), 1u);
}

// ---- the on-screen circle ------------------------------------------------------------------

struct CameraCase {
    const char* name;
    Vector3 cameraEuler;
};

// Tests with parameters need a fixture of their own, so the development flag is set here again.
class RenderDebugSphereTest : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override { eng::Application::SetDevelopmentBuild(true); }
};

TEST_P(RenderDebugSphereTest, TwelvePointsCloseACircleFacingTheMainCamera) {
    GameObject* camObject = GameObject::Create("Main Camera");
    // Without this tag the camera would not be found as the main one, and the circle would fall
    // back to an unrotated view.
    camObject->SetTag("MainCamera");
    camObject->AddComponent<eng::Camera>();
    // The camera is turned before anything is drawn, as the points are written during the drawing
    // call. No frame is run in this test.
    camObject->transform()->SetEulerAngles(GetParam().cameraEuler);
    ASSERT_EQ(eng::Camera::main(), camObject->GetComponent<eng::Camera>());
    const Vector3 up = camObject->transform()->up();
    const Vector3 forward = camObject->transform()->forward();

    RenderDebug* debug = MakeRenderDebug();
    const Vector3 centre(2, -1, 4);
    const Color green(0, 1, 0);
    RenderDebug::DrawOnScreenSphere(centre, green, 1.5f, 1.0f);
    ASSERT_EQ(debug->items().size(), 1u);
    eng::LineRenderer* line = debug->items()[0]->lineRenderer.get();
    ASSERT_NE(line, nullptr);

    // Twelve points make eleven steps, because the last point repeats the first to close the loop.
    ASSERT_EQ(line->positionCount(), RenderDebugSphere::kPointCount);
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
    EXPECT_EQ(line->startColor, green);
    EXPECT_EQ(line->endColor, green);
    // The renderer's object is moved to the centre, while the points read back below are world
    // positions that already include the centre.
    ExpectNear(line->transform()->position(), centre, "object at the centre");

    ExpectNear(line->GetPosition(0), centre + 1.5f * up, "first point along the camera's up");
    ExpectNear(line->GetPosition(11), line->GetPosition(0), "last point closes the circle");
    for (int i = 0; i < 12; ++i) {
        const Vector3 offset = line->GetPosition(i) - centre;
        EXPECT_NEAR(glm::length(offset), 1.5f, 1e-4f) << i;
        EXPECT_NEAR(glm::dot(offset, forward), 0.0f, 1e-4f) << i; // in the camera's view plane
    }
    // Consecutive points are one eleventh of a turn apart.
    const Vector3 a = line->GetPosition(0) - centre;
    const Vector3 b = line->GetPosition(1) - centre;
    // The dot product of two offsets of length 1.5, divided by 1.5 squared, is the cosine of the
    // angle between them. A step of 360 / 11, about 32.7 degrees, gives about 0.841.
    EXPECT_NEAR(glm::dot(a, b) / (1.5f * 1.5f), std::cos(glm::radians(360.0f / 11.0f)), 1e-4f);
}

// An unrotated camera alone would also pass with fixed world axes. The turned and tilted ones fail
// unless the circle follows the camera's own axes.
INSTANTIATE_TEST_SUITE_P(Cameras, RenderDebugSphereTest,
                         ::testing::Values(CameraCase{"Unrotated", {0, 0, 0}}, CameraCase{"Turned", {0, 90, 0}},
                                           CameraCase{"Tilted", {30, 45, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no camera in the world the circle lies in the plane of x and y around its centre, and its
// first point is straight up at (0, 1, 0).
TEST_F(RenderDebugTest, WithoutAMainCameraTheCircleFacesAnUnrotatedView) {
    RenderDebug* debug = MakeRenderDebug();
    RenderDebug::DrawOnScreenSphere({0, 0, 0}, Color::White(), 1.0f, 1.0f);
    eng::LineRenderer* line = debug->items()[0]->lineRenderer.get();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 12);
    ExpectNear(line->GetPosition(0), {0, 1, 0}, "first point up");
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(line->GetPosition(i).z, 0.0f, 1e-4f) << i;
}

} // namespace
