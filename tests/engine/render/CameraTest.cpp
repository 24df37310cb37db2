/*
 * Checks the camera's conversions between world, viewport and screen space, the matrices used for
 * drawing, the choice and order of cameras, and what a frame renders. Most expected pixels are
 * worked out by hand from a 1080 by 1920 screen and positions built from the camera's own forward,
 * right and up vectors, so the camera's angle drops out of the sums. The selection and render
 * tests compare whole results, so a camera left over in the scene from elsewhere would upset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

// The tolerance applies to each axis by itself, not to the distance between the points, so a
// failure shows which component is off. The text tells apart several checks made within one test.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The returned pointer is not owned by the caller: the component lives on its game object and goes
// when that object is destroyed.
Camera* MakeCamera(const std::string& name, Vector3 position, Vector3 euler) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
}

// The usual diorama view: looking down at 30 degrees, turned 45 degrees, on a portrait phone.
Camera* DioramaCamera() {
    Camera* cam = MakeCamera("Main Camera", {10, 12, -10}, {30, 45, 0});
    cam->orthographic = true;
    cam->orthographicSize = 5;
    return cam;
}

} // namespace

TEST(CameraOrthographic, DioramaViewMapsWorldUnitsOntoPixelsAroundTheCentre) {
    Camera* cam = DioramaCamera();
    Transform* t = cam->transform();
    // Asserted rather than expected, because the pixel figures below hold for this size and would
    // fail one after another on a different screen.
    ASSERT_EQ(Screen::width(), 1080);
    ASSERT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);

    const Vector3 ahead = t->position() + t->forward() * 7.0f;
    // The result mixes units: x and y are pixels, here the screen centre 1080 / 2 and 1920 / 2,
    // while z is the distance of 7 in world units.
    ExpectNear(cam->WorldToScreenPoint(ahead), {540, 960, 7}, 1e-3f, "on the axis");
    // Half the view height, 5 units, spans 960 pixels and half the width,
    // 5 x 0.5625 units, spans 540: 192 pixels a unit either way.
    ExpectNear(cam->WorldToScreenPoint(ahead + t->right()), {732, 960, 7}, 1e-2f, "one unit right");
    // 2.5 units at 192 pixels each is 480 pixels, and 960 + 480 = 1440.
    ExpectNear(cam->WorldToScreenPoint(ahead + t->up() * 2.5f), {540, 1440, 7}, 1e-2f, "2.5 units up");
    // The origin is at the bottom left: a point below the centre has a smaller y.
    EXPECT_LT(cam->WorldToScreenPoint(ahead - t->up()).y, 960.0f);
    EXPECT_LT(cam->WorldToScreenPoint(ahead - t->right()).x, 540.0f);
    // Depth is the distance along forward only.
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead + t->right() * 3.0f + t->up()).z, 7.0f, 1e-4f);
}

TEST(CameraOrthographic, DioramaViewRoundTripsAndRaysPassThroughThePixel) {
    Camera* cam = DioramaCamera();
    const Vector3 forward = cam->transform()->forward();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, -1, 2), Vector3(-7.5f, 4, 11), Vector3(10, 12, -5)}) {
        // The depth kept in z is what makes the way back possible: without it a pixel stands for a
        // whole line of world points.
        const Vector3 screen = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f, "round trip");
    }
    // Two opposite corners, one pixel off the centre and the centre itself. In an orthographic
    // view the pixel moves the ray's origin and leaves its direction alone.
    for (Vector3 pixel : {Vector3(0, 0, 0), Vector3(1080, 1920, 0), Vector3(100, 1700, 0), Vector3(540, 960, 0)}) {
        const Ray ray = cam->ScreenPointToRay(pixel);
        ExpectNear(ray.direction, forward, 1e-5f, "orthographic rays run along forward");
        ExpectNear(ray.origin, cam->ScreenToWorldPoint({pixel.x, pixel.y, cam->nearClipPlane}), 1e-4f, "from the near plane");
        // The ray starts on the near plane and runs along forward, so 20 units along it lies at a
        // depth of nearClipPlane + 20.
        const Vector3 hit = cam->WorldToScreenPoint(ray.GetPoint(20));
        ExpectNear(hit, {pixel.x, pixel.y, cam->nearClipPlane + 20}, 1e-2f, "a point on the ray stays on the pixel");
    }
}

TEST(CameraViewport, RightHalfRectangleHasItsOwnPixelsAndAspect) {
    Camera* cam = DioramaCamera();
    cam->rect = Rect{0.5f, 0, 0.5f, 1};
    // The camera's rectangle is in fractions of the target: x and width are each 0.5 x 1080 = 540,
    // and the height is the full 1920.
    EXPECT_EQ(cam->pixelRect(), (Rect{540, 0, 540, 1920}));
    EXPECT_EQ(cam->pixelWidth(), 540);
    EXPECT_EQ(cam->pixelHeight(), 1920);
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 1920.0f);

    Transform* t = cam->transform();
    const Vector3 ahead = t->position() + t->forward() * 4.0f;
    // Screen points count from the corner of the whole screen, so the middle of the right half is
    // 540 + 540 / 2 = 810. Viewport points count within the camera's own rectangle, so the same
    // world point is 0.5, 0.5 there.
    ExpectNear(cam->WorldToScreenPoint(ahead), {810, 960, 4}, 1e-3f, "centre of the right half");
    ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 4}, 1e-5f);
    ExpectNear(cam->ViewportToScreenPoint({0, 0, 1}), {540, 0, 1}, 1e-4f);
    ExpectNear(cam->ScreenToViewportPoint({1080, 1920, 2}), {1, 1, 2}, 1e-6f);
    // The right edge of the half is half its width, 5 x aspect units, from the centre.
    ExpectNear(cam->WorldToScreenPoint(ahead + t->right() * (5.0f * 540.0f / 1920.0f)), {1080, 960, 4}, 1e-2f);

    // A rectangle reaching past the screen is clamped to it.
    cam->rect = Rect{0.75f, -0.5f, 1, 1};
    // Across, 0.75 to 1.75 is cut to 0.75 to 1, giving x 810 and width 270. Upwards, -0.5 to 0.5
    // is cut to 0 to 0.5, giving y 0 and height 960.
    EXPECT_EQ(cam->pixelRect(), (Rect{810, 0, 270, 960}));

    // An explicit aspect holds until reset.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // From here the aspect follows the pixel rectangle again, which is still the clamped one of
    // 270 by 960.
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 270.0f / 960.0f);
}

TEST(CameraViewport, TargetTextureDecidesThePixels) {
    Camera* cam = DioramaCamera();
    // Once a target texture is set the screen size no longer counts, so the default full rectangle
    // covers 256 by 128 pixels and the aspect is 2.
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 256, 128}));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST(CameraPerspective, CentreRayRunsAlongForwardAndTheTopEdgeIsHalfTheFieldOfView) {
    Camera* cam = MakeCamera("Eye", {1, 2, -8}, {10, -30, 0});
    cam->fieldOfView = 60;
    Transform* t = cam->transform();

    const Ray centre = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(centre.direction, t->forward(), 1e-5f, "direction");
    // Perspective rays also start on the near plane and not at the eye, so distances along them
    // are measured from there.
    ExpectNear(centre.origin, t->position() + t->forward() * cam->nearClipPlane, 1e-4f, "origin on the near plane");

    // Half of the 60 degree vertical field. At depth 10 the top edge of the view is 10 x tan 30,
    // about 5.77 units above the axis, and must land on the top row, 1920.
    const float tan30 = std::tan(30.0f * math::Deg2Rad);
    const Vector3 top = t->position() + t->forward() * 10.0f + t->up() * (10.0f * tan30);
    ExpectNear(cam->WorldToScreenPoint(top), {540, 1920, 10}, 1e-2f, "top edge");
    // The field of view is the vertical one, so the half width is the half height times the
    // aspect: about 5.77 x 0.5625 = 3.25 units at depth 10.
    const Vector3 side = t->position() + t->forward() * 10.0f + t->right() * (10.0f * tan30 * cam->aspect());
    ExpectNear(cam->WorldToScreenPoint(side), {1080, 960, 10}, 1e-2f, "right edge");

    // Each pixel carries its own depth, because in perspective the distance from the axis grows
    // with it: the same pixel at depth 12 lies farther out than at depth 5.
    for (Vector3 pixel : {Vector3(0, 0, 5), Vector3(200, 1500, 12), Vector3(1080, 1920, 0.5f)})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(pixel)), pixel, 1e-2f, "round trip");

    // An off-centre ray passes through the points that project onto its pixel.
    const Ray ray = cam->ScreenPointToRay({200, 1500, 0});
    // The depth is not compared: this ray slants away from forward, so 30 units along it gives
    // less than 30 units of extra depth.
    const Vector3 far = cam->WorldToScreenPoint(ray.GetPoint(30));
    EXPECT_NEAR(far.x, 200, 1e-2f);
    EXPECT_NEAR(far.y, 1500, 1e-2f);
}

// The back end draws with the matrices; they must agree with the conversions
// and follow OpenGL's clip conventions.
TEST(CameraMatrices, ProjectionOfViewMatchesViewportPointsWithGlDepth) {
    Camera* ortho = DioramaCamera();
    Camera* persp = MakeCamera("Eye", {1, 2, -8}, {10, -30, 5});
    persp->nearClipPlane = 0.5f;
    persp->farClipPlane = 50.0f;
    for (Camera* cam : {ortho, persp}) {
        // Read from right to left: the view matrix takes a world point into eye space, then the
        // projection takes it into clip space. Swapping the factors would give a different
        // transform.
        const Matrix4x4 clipFromWorld = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, 1, 3), Vector3(-1, 3, 6)}) {
            const Vector4 clip = clipFromWorld * Vector4(p, 1.0f);
            const Vector3 expected = cam->WorldToViewportPoint(p);
            // Dividing by w makes the perspective shrink with distance; in the orthographic
            // projection w stays 1, so the same line serves both cameras. Adding 1 and halving
            // then turns the -1 to 1 range into the 0 to 1 range of viewport points.
            EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, expected.x, 1e-4f);
            EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, expected.y, 1e-4f);
            // Eye space looks along -z.
            EXPECT_NEAR(math::MultiplyPoint3x4(cam->worldToCameraMatrix(), p).z, -expected.z, 1e-4f);
        }
        Transform* t = cam->transform();
        // One point on each clip plane, straight ahead of the eye. After the divide the near one
        // must come out at -1 and the far one at 1.
        const Vector4 nearClip = clipFromWorld * Vector4(t->position() + t->forward() * cam->nearClipPlane, 1.0f);
        const Vector4 farClip = clipFromWorld * Vector4(t->position() + t->forward() * cam->farClipPlane, 1.0f);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-3f);
        EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
        // The two matrices must undo each other, which leaves 1 on the diagonal and 0 elsewhere.
        const Matrix4x4 identity = cam->cameraToWorldMatrix() * cam->worldToCameraMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(identity[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    }
}

// To be chosen, a camera needs the MainCamera tag, an enabled component and an active object; of
// those that qualify, the first in scene order wins. The answer has to follow each change at once,
// with no frame run in between.
TEST(CameraMain, FirstEnabledTaggedCameraInSceneOrder) {
    MakeCamera("Untagged", {}, {});
    Camera* disabled = MakeCamera("Disabled", {}, {});
    disabled->gameObject()->SetTag("MainCamera");
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera("Inactive", {}, {});
    inactive->gameObject()->SetTag("MainCamera");
    inactive->gameObject()->SetActive(false);
    GameObject* rig = GameObject::Create("Rig");
    Camera* later = MakeCamera("Later root", {}, {});
    later->gameObject()->SetTag("MainCamera");
    // Made last, but under a root that comes before "Later root".
    Camera* child = MakeCamera("Rig child", {}, {});
    child->gameObject()->SetTag("MainCamera");
    child->transform()->SetParent(rig->transform());

    EXPECT_EQ(Camera::main(), child);
    child->SetEnabled(false);
    EXPECT_EQ(Camera::main(), later);
    later->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // By now the child is disabled and the other two tagged cameras sit on inactive objects, so
    // this one is the sole candidate. Destroying it leaves none, and the answer is null.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    DestroyImmediate(disabled->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraAll, EnabledCamerasByDepthThenSceneOrder) {
    Camera* a = MakeCamera("A", {}, {});
    Camera* b = MakeCamera("B", {}, {});
    Camera* c = MakeCamera("C", {}, {});
    Camera* d = MakeCamera("D", {}, {});
    Camera* off = MakeCamera("Off", {}, {});
    a->depth = 1;
    b->depth = -1;
    c->depth = 1;
    d->depth = 0;
    off->depth = -5;
    off->SetEnabled(false);
    // B at -1 and D at 0 come first; A and C tie at 1 and fall back to scene order. Off has the
    // lowest depth of them all but is missing because it is disabled.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, d, a, c}));
    // Moving C's object before A's changes the tie.
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, d, c, a}));
}

TEST(CameraRender, FramesRenderEnabledCamerasTargetsFirstThenPostRenderCallbacks) {
    std::vector<std::string> calls;
    Camera* screenLate = MakeCamera("ScreenLate", {}, {});
    screenLate->depth = 2;
    Camera* screenEarly = MakeCamera("ScreenEarly", {}, {});
    screenEarly->depth = -1;
    Camera* toTexture = MakeCamera("ToTexture", {}, {});
    // The highest depth here, yet it is drawn first: cameras with a target texture come before
    // those on the screen, and depth then orders the two screen cameras, -1 before 2.
    toTexture->depth = 5;
    toTexture->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Camera* off = MakeCamera("Off", {}, {});
    off->SetEnabled(false);
    for (Camera* c : {screenLate, screenEarly, toTexture, off})
        c->AddPostRender([&calls](Camera& cam) { calls.push_back("post " + cam.gameObject()->name()); });

    // Without a back end nothing renders and no post-render runs.
    World::Get().RunFrame(1.0f / 60);
    off->Render();
    EXPECT_TRUE(calls.empty());

    // This callback is static, so it serves whichever camera renders and stands in for the back
    // end. It runs once for each rendered camera, ahead of that camera's own post-render
    // callbacks.
    Camera::renderCallback = [&calls](Camera& cam) { calls.push_back("draw " + cam.gameObject()->name()); };
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"draw ToTexture", "post ToTexture", "draw ScreenEarly", "post ScreenEarly",
                                               "draw ScreenLate", "post ScreenLate"}));

    // An explicit render works on a disabled camera; a removed callback stays quiet.
    calls.clear();
    // The id takes away just this second callback. The one added in the loop above stays, which is
    // why "post Off" is still expected.
    const int id = off->AddPostRender([&calls](Camera&) { calls.push_back("second"); });
    off->RemovePostRender(id);
    off->Render();
    EXPECT_EQ(calls, (std::vector<std::string>{"draw Off", "post Off"}));
}

TEST(CameraRender, PostRenderMayDisableAndDestroyDuringTheFrame) {
    // Even an empty callback counts as a back end. With none set, post-render callbacks would not
    // run and the frame count would stay at 0.
    Camera::renderCallback = [](Camera&) {};
    Camera* cam = MakeCamera("OneShot", {}, {});
    // A Ref compares equal to null once its object is destroyed, which the last check relies on; a
    // plain pointer would go on holding the old address.
    Ref<GameObject> prop = GameObject::Create("Prop");
    int frames = 0;
    cam->AddPostRender([&](Camera& c) {
        // Frames 1 and 2 pass by. The third disables the camera from inside its own callback, so
        // frames 4 and 5 do not render it and the count stops at 3.
        if (++frames > 2) {
            c.SetEnabled(false);
            // Destroy is the deferred form, carried out at the end of the frame, so the object is
            // not pulled away in the middle of rendering.
            Destroy(prop.get());
        }
    });
    World::Get().RunFrames(5);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(prop, nullptr);
}
