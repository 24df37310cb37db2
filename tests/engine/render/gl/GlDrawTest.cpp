// What the back end draws for a scene built in code, read back pixel by pixel.
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace eng::gltest {
namespace {

// The three channels differ, so a picture with red and blue swapped would not match.
const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};
const Color kCubeColor{0.8f, 0.4f, 0.2f, 1.0f};
// Travels forward and down: lights the face towards the camera (-z) by
// 0.894 and leaves the face away from it (+z) in ambient light only.
const Vector3 kLightDirection = math::Normalized(Vector3(0.0f, -0.5f, 1.0f));
// Normalising (0, -0.5, 1) divides by the square root of 1.25. The front normal (0, 0, -1) against
// the reversed direction then gives 1 / 1.118 = 0.894427.
constexpr float kFrontDiffuse = 0.894427f;

// Adds nothing to GlTest; it gives the tests below a suite name of their own.
class GlDrawTest : public GlTest {};

// GoogleTest finds PrintTo by the argument's type and prints the case name instead of the raw
// bytes of the struct.
struct ProjectionCase {
    const char* name;
    bool orthographic;
    friend void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }
};

class GlProjectionTest : public GlTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(GlProjectionTest, CubeCentreHasTheLitColourOfItsFrontFace) {
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    cam->orthographic = GetParam().orthographic;
    // Matters only for the perspective case, since an orthographic projection has no viewing
    // angle.
    cam->fieldOfView = 30.0f;
    MakeLight(kLightDirection);
    // The cube stands off centre on both axes, so a picture mirrored or flipped would miss it at
    // the sampled pixel.
    const Vector3 centre(1.0f, 1.5f, 0.0f);
    MakeCube(centre, kCubeColor);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // The frame is dereferenced below, so a failed read has to end the test here.
    ASSERT_TRUE(frame);
    // Ambient and diffuse add up to 1.094, which takes red from 0.8 to about 0.875. No channel
    // reaches 1, so clamping cannot hide a wrong sum.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, centre), Scaled(kCubeColor, 0.2f + kFrontDiffuse)));
    // Nothing drawn at the corners.
    EXPECT_TRUE(Near(PixelAt(*frame, 2, 2), kBackground));
    EXPECT_TRUE(Near(PixelAt(*frame, kWidth - 3, kHeight - 3), kBackground));
}

// The last argument turns the case name into part of the test name, so case names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Projections, GlProjectionTest,
                         ::testing::Values(ProjectionCase{"Orthographic", true}, ProjectionCase{"Perspective", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlDrawTest, CubeEdgesLandWhereTheCameraProjectsThem) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MakeCube({0, 0, 0}, Color::White(), 0, "Unlit/Color");
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // Just inside and just outside the unit cube's front face.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0.45f, 0.45f, -0.5f}), Color::White()));
    // The face ends at 0.5 from the centre. Samples at 0.45 and 0.58 leave a small margin on
    // either side, so rounding to a pixel does not decide the result.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-0.45f, -0.45f, -0.5f}), Color::White()));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0.58f, 0.0f, -0.5f}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0.0f, -0.58f, -0.5f}), kBackground));
}

TEST_F(GlDrawTest, WithoutASceneLightTheDefaultLightComesFromAboveFront) {
    // Without ambient light the pixel shows the diffuse part alone, which the test computes
    // itself.
    RenderSettings::SetAmbientLight(Color(0, 0, 0));
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MakeCube({0, 0, 0}, Color::White());
    Frame();
    auto frame = RenderBackend::ReadFrame();
    const Color front = PixelOf(*frame, *cam, {0, 0, -0.5f});
    // This repeats the fallback light's direction by its angles. Its z part is cos 50 x cos 30,
    // about 0.557, and that is also the brightness of a face looking towards -z.
    const Vector3 d = math::Rotate(math::Euler(50.0f, -30.0f, 0.0f), math::Forward());
    const float expected = std::max(0.0f, math::Dot(Vector3(0, 0, -1), -d));
    // If the expected value were 0, a black cube would pass the comparison below without any light
    // at all.
    EXPECT_GT(expected, 0.3f);
    EXPECT_TRUE(Near(front, Color(expected, expected, expected)));
}

TEST_F(GlDrawTest, DisabledOrPointLightsDoNotReplaceTheDirectionalOne) {
    RenderSettings::SetAmbientLight(Color(0, 0, 0));
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // Each light has a channel to itself, so a wrong pixel names the culprit: red for the disabled
    // light, green for the point light. Both are made before the directional one, so taking simply
    // the first light would fail.
    Light* off = MakeLight({0, 0, 1}, Color(1, 0, 0));
    off->SetEnabled(false);
    Light* point = MakeLight({0, 0, 1}, Color(0, 1, 0));
    point->type = LightType::Point;
    MakeLight(kLightDirection, Color(0, 0, 1));
    MakeCube({0, 0, 0}, Color::White());
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, -0.5f}), Color(0, 0, kFrontDiffuse)));
}

TEST_F(GlDrawTest, CulledLayerIsNotDrawnButOtherLayersAre) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // Every layer bit is set except bit 9, the layer of the red cube.
    cam->cullingMask = ~(1 << 9);
    MakeCube({-1.5f, 2.0f, 0}, Color(1, 0, 0), 9, "Unlit/Color");
    MakeCube({1.5f, 2.0f, 0}, Color(0, 1, 0), 3, "Unlit/Color");
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.5f, 2.0f, 0}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, 2.0f, 0}), Color(0, 1, 0)));
}

TEST_F(GlDrawTest, HigherDepthCameraDrawsOverTheFirstInsideItsViewport) {
    // Made first, so only its depth can put it after the main camera.
    Camera* overlay = MakeCamera({50, 0, -10}, Color(1, 0, 1), 2.0f);
    overlay->depth = 1;
    // The rectangle is given in fractions of the frame, so this is the upper right quarter.
    overlay->rect = Rect{0.5f, 0.5f, 0.5f, 0.5f};
    // Clearing depth but not colour is the point of the test. Without the depth clear the red
    // cube, 5 units from its camera, would hide the green one, which is 15 units from its own.
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->cullingMask = 1 << 10;
    Camera* main = MakeCamera({0, 0, -10}, kBackground);
    main->depth = 0;
    // The two masks are complements, so neither camera draws the other's cube.
    main->cullingMask = ~(1 << 10);

    // A red cube in the main view, right where the overlay's green cube lands on screen.
    const Vector3 greenAt(50.0f, 0.0f, 5.0f);
    MakeCube(greenAt, Color(0, 1, 0), 10, "Unlit/Color");
    Frame(); // positions settle; find where the overlay puts its cube
    const Vector3 screen = overlay->WorldToScreenPoint(greenAt);
    // The third component is the distance in front of the camera; only x and y of the result are
    // used for placing the red cube.
    const Vector3 redAt = main->ScreenToWorldPoint(Vector3(screen.x, screen.y, 10.0f));
    // Three times the green cube's size on screen, and nearer to its camera.
    MakeMesh(PrimitiveType::Cube, Vector3(redAt.x, redAt.y, -5.0f), MakeMaterial("Unlit/Color", Color(1, 0, 0)), 0,
             Vector3(3.0f));
    Frame();
    auto frame = RenderBackend::ReadFrame();

    // Confirms that the green cube really lands in the overlay's quarter; otherwise the pixel
    // checks below would prove nothing about the viewport.
    EXPECT_GT(screen.x, kWidth * 0.5f);
    EXPECT_GT(screen.y, kHeight * 0.5f);
    EXPECT_TRUE(Near(PixelAt(*frame, static_cast<int>(screen.x), static_cast<int>(screen.y)), Color(0, 1, 0)));
    // Depth only: inside the overlay's rectangle the main camera's picture
    // stays where the overlay draws nothing: the red cube around the green
    // one, the main background beyond.
    EXPECT_TRUE(Near(PixelAt(*frame, static_cast<int>(screen.x) + 25, static_cast<int>(screen.y)), Color(1, 0, 0)));
    EXPECT_TRUE(Near(PixelAt(*frame, kWidth - 2, kHeight - 2), kBackground));
}

TEST_F(GlDrawTest, ViewportRectangleConfinesClearAndDrawing) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 1));
    // The camera gets the left half of the frame at full height.
    cam->rect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
    MakeCube({0, 0, 0}, Color(1, 1, 0), 0, "Unlit/Color");
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // The left half is the camera's; the right half was never drawn: the frame's black.
    EXPECT_TRUE(Near(PixelAt(*frame, 3, 3), Color(0, 0, 1)));
    EXPECT_TRUE(Near(PixelAt(*frame, kWidth - 3, 3), Color(0, 0, 0)));
    // PixelOf projects through the same camera, so the cube's centre is looked up inside the left
    // half, not in the middle of the frame.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), Color(1, 1, 0)));
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 0}).x, kWidth * 0.5f);
}

TEST_F(GlDrawTest, ClearFlagNothingKeepsWhatEarlierCamerasDrew) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 1, 0));
    // If this camera did clear, its green would cover the red of the camera below, which draws
    // first because of its depth of -1.
    cam->clearFlags = CameraClearFlags::Nothing;
    Camera* under = MakeCamera({0, 0, -10}, Color(1, 0, 0));
    under->depth = -1;
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelAt(*frame, 10, 10), Color(1, 0, 0)));
}

TEST_F(GlDrawTest, TransparentDrawsAfterOpaqueAndBlendsByAlpha) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // Made before the opaque cube it covers: the queue decides the order.
    auto glass = MakeMaterial("Unlit/Color", Color(0, 0, 1, 0.5f));
    glass->SetRenderQueue(RenderQueue::Transparent);
    // At z = -2 the quad is in front of the cube, whose front face is at -0.5. Its scale of 3
    // makes it reach x = 1.5, well past the cube's edge.
    MakeMesh(PrimitiveType::Quad, {0, 0, -2}, glass, 0, Vector3(3.0f));
    MakeCube({0, 0, 0}, Color(1, 0, 0), 0, "Unlit/Color");
    // A transparent quad behind the cube is hidden by it.
    auto hidden = MakeMaterial("Unlit/Color", Color(0, 1, 0, 0.5f));
    hidden->SetRenderQueue(RenderQueue::Transparent);
    MakeMesh(PrimitiveType::Quad, {0, 0, 2}, hidden, 0, Vector3(3.0f));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // Half blue over red gives (0.5, 0, 0.5). Any green here would mean that the quad behind the
    // cube had passed the depth test. The wider tolerance leaves room for rounding in each blend.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), Color(0.5f, 0, 0.5f), 4.0f / 255));
    // Beside the cube: glass over the far quad over the background.
    const Color far = Color(0.5f * 0 + 0.5f * kBackground.r, 0.5f * 1 + 0.5f * kBackground.g, 0.5f * kBackground.b);
    // With the background (0.1, 0.2, 0.3) the far quad leaves (0.05, 0.6, 0.15), and the glass
    // over it leaves (0.025, 0.3, 0.575).
    const Color expected(0.5f * far.r, 0.5f * far.g, 0.5f + 0.5f * far.b);
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.2f, 0, 0}), expected, 4.0f / 255));
}

TEST_F(GlDrawTest, AQuadSeenFromBehindIsCulledUnlessItsMaterialTurnsCullingOff) {
    // The camera looks along +z from in front; the quads face the other way.
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // Half a turn about y points the quad's normal from -z to +z, away from the camera.
    const Quaternion turned = math::Euler(0, 180, 0);
    MeshRenderer* culled = MakeMesh(PrimitiveType::Quad, {-1.5f, 0, 0}, MakeMaterial("Unlit/Color", Color(1, 0, 0)));
    culled->transform()->SetRotation(turned);
    auto twoSided = MakeMaterial("Unlit/Color", Color(0, 1, 0));
    // Culling is a property of this material alone, so the red quad keeps the default.
    twoSided->SetFloat("_Cull", 0.0f);
    MeshRenderer* shown = MakeMesh(PrimitiveType::Quad, {1.5f, 0, 0}, twoSided);
    shown->transform()->SetRotation(turned);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.5f, 0, 0}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, 0, 0}), Color(0, 1, 0)));
}

TEST_F(GlDrawTest, TransparentQueuesDrawBackToFront) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    auto nearMat = MakeMaterial("Unlit/Color", Color(1, 0, 0, 0.5f));
    nearMat->SetRenderQueue(RenderQueue::Transparent);
    auto farMat = MakeMaterial("Unlit/Color", Color(0, 1, 0, 0.5f));
    farMat->SetRenderQueue(RenderQueue::Transparent);
    // The near quad is made first. Drawing in creation order would put green on top and leave
    // (0.25, 0.5, 0) instead.
    MakeMesh(PrimitiveType::Quad, {0, 0, -1}, nearMat, 0, Vector3(2.0f));
    MakeMesh(PrimitiveType::Quad, {0, 0, 1}, farMat, 0, Vector3(2.0f));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // Far green first, then near red over it.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), Color(0.5f, 0.25f, 0), 4.0f / 255));
}

TEST_F(GlDrawTest, ClipPlaneDropsTheFragmentsBehindIt) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MeshRenderer* cube = MakeCube({0, 0, 0}, Color(1, 1, 1), 0, "Unlit/Color");
    cube->sharedMaterial()->SetVector("_Plane2", Vector4(1, 0, 0, -0.1f)); // keeps x >= 0.1
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // Both samples lie within the cube's 0.5 on either side, so only the plane can make them
    // differ.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-0.3f, 0, 0}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0.3f, 0, 0}), Color::White()));
}

TEST_F(GlDrawTest, PlanesThroughAPointKeepTheSideTheirNormalFaces) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // For this shader w is the plane's own offset along its normal, and a point stays when the dot
    // product with the normal is at least w. For the first case x = -1.2 stays and x = -1.7 goes.
    // The "_Plane2" vector of the clip plane test above has the opposite sign: there the dot
    // product plus w must not be negative.
    struct Case {
        float x;
        Vector4 plane;
        bool shown;
    } cases[] = {{-1.5f, Vector4(1, 0, 0, -1.4f), true},   // through x = -1.4: keeps x >= -1.4
                 {1.5f, Vector4(-1, 0, 0, -1000), true},   // the plane that cuts nothing
                 {0.0f, Vector4(0, 1, 0, 0.1f), false}};   // keeps y >= 0.1
    for (const Case& c : cases) {
        MeshRenderer* cube = MakeCube({c.x, 0, 0}, Color(1, 1, 1), 0, "Standard/PointPlanes");
        cube->sharedMaterial()->SetVector("_Plane0", c.plane);
    }
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.7f, 0, 0}), kBackground)) << "left of x = -1.4";
    // The colour of a lit face is not the subject here, so it is enough that the pixel is not
    // background.
    EXPECT_FALSE(Near(PixelOf(*frame, *cam, {-1.2f, 0, 0}), kBackground));
    EXPECT_FALSE(Near(PixelOf(*frame, *cam, {1.5f, 0, 0}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, -0.3f, 0}), kBackground));
    EXPECT_FALSE(Near(PixelOf(*frame, *cam, {0, 0.3f, 0}), kBackground));
}

TEST_F(GlDrawTest, SkyAndTintShadersDrawInTheirOwnColourProperty) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // "_Color" is set on both and must not show.
    MeshRenderer* sky = MakeCube({-1.5f, 0, 0}, Color(1, 1, 1), 0, "Unlit/Sky");
    // "_Colour" and "_Color" are two separate properties. MakeCube sets the latter, so setting the
    // colour under the wrong spelling would leave this cube white.
    sky->sharedMaterial()->SetColor("_Colour", Color(0.2f, 0.6f, 0.9f));
    MeshRenderer* tint = MakeCube({1.5f, 0, 0}, Color(1, 1, 1), 0, "Unlit/Tint");
    tint->sharedMaterial()->SetColor("_TintColor", Color(0.9f, 0.5f, 0.1f));
    MakeCube({0, 2, 0}, Color(0.3f, 0.3f, 0.3f), 0, "Unlit/Sky"); // no "_Colour" of its own: white
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.5f, 0, 0}), Color(0.2f, 0.6f, 0.9f)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, 0, 0}), Color(0.9f, 0.5f, 0.1f)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 2, 0}), Color::White()));
}

TEST_F(GlDrawTest, FaceLightsToneEachFaceByTheWayItFacesWhateverTheSceneLight) {
    // A red light and no ambient would leave green and blue at 0 if the shader used the scene's
    // lighting, and all three expected colours have both.
    MakeLight(kLightDirection, Color(1, 0, 0));
    RenderSettings::SetAmbientLight(Color(0, 0, 0));
    Camera* cam = MakeCamera({-10, 10, -10}, kBackground);
    // From (-10, 10, -10) the direction (1, -1, 1) runs through the origin, so the top, the -x
    // face and the -z face are visible together.
    cam->transform()->SetRotation(math::LookRotation(Vector3(1, -1, 1)));
    MeshRenderer* cube = MakeCube({0, 0, 0}, Color(1, 1, 0.5f), 0, "Standard/FaceLights");
    const Color up(0.9f, 0.8f, 0.7f), alongX(0.2f, 0.4f, 0.6f), alongZ(0.6f, 0.1f, 0.3f);
    cube->sharedMaterial()->SetColor("_LightColour0", up);
    cube->sharedMaterial()->SetColor("_LightColour1", alongX);
    cube->sharedMaterial()->SetColor("_LightColour2", alongZ);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // The cube's own colour is (1, 1, 0.5), so only blue changes: the top face shows (0.9, 0.8,
    // 0.35).
    const auto toned = [](Color light) { return Color(light.r, light.g, light.b * 0.5f); };
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0.5f, 0}), toned(up)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-0.5f, 0, 0}), toned(alongX)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, -0.5f}), toned(alongZ)));
}

TEST_F(GlDrawTest, GlobalClipPlaneAppliesToEveryMaterial) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MakeCube({-1.5f, 0, 0}, Color(1, 1, 1), 0, "Unlit/Color");
    // One unlit and one lit cube, with no plane set on either material, so a cut can come only
    // from the global value.
    MakeCube({1.5f, 0, 0}, Color(1, 1, 1), 0, "Standard");
    Shader::SetGlobalVector("_Plane0", Vector4(0, -1, 0, 0)); // keeps y <= 0
    Frame();
    auto frame = RenderBackend::ReadFrame();
    for (float x : {-1.5f, 1.5f}) {
        EXPECT_TRUE(Near(PixelOf(*frame, *cam, {x, 0.3f, 0}), kBackground)) << x;
        EXPECT_FALSE(Near(PixelOf(*frame, *cam, {x, -0.3f, 0}), kBackground)) << x;
    }
}

TEST_F(GlDrawTest, TheGamesPlaneCutsLikeTheNumberedOnesAndWithAFogColourTintsInstead) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MeshRenderer* cut = MakeCube({-1.5f, 0, 0}, Color(1, 1, 1), 0, "Standard");
    cut->sharedMaterial()->SetVector("_Plane", Vector4(0, -1, 0, 0)); // keeps y <= 0
    MeshRenderer* fogged = MakeCube({1.5f, 0, 0}, Color(1, 1, 1), 0, "Unlit/Color");
    // The same property that cuts the first cube acts differently once the material has a
    // "_FogColor": nothing is removed, and the side below the plane is tinted.
    fogged->sharedMaterial()->SetVector("_Plane", Vector4(0, 1, 0, 0)); // fog below y = 0
    fogged->sharedMaterial()->SetColor("_FogColor", Color(0, 0, 1, 1));
    // At this density a depth of 0.3 is already enough for the fog to hide the cube's own white.
    fogged->sharedMaterial()->SetFloat("_FogDensity", 10.0f);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.5f, 0.3f, 0}), kBackground));
    EXPECT_FALSE(Near(PixelOf(*frame, *cam, {-1.5f, -0.3f, 0}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, 0.3f, 0}), Color::White())); // above: untouched
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, -0.3f, 0}), Color(0, 0, 1)));  // deep below: the fog's colour
}

TEST_F(GlDrawTest, ASeaMaterialRaisesEachVertexByItsCornersHeight) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // One flat quad facing the camera; the sea lifts it along y by its
    // height, and each corner reads its own channel (alpha x 10 = corner).
    auto mesh = std::make_shared<Mesh>();
    // The two triangles share no vertices, because each corner needs its own number in alpha; the
    // points on the common edge therefore appear twice.
    mesh->SetVertices({{-1, -1, 0}, {-1, 0, 0}, {1, -1, 0}, {1, 0, 0}, {1, -1, 0}, {-1, 0, 0}});
    // The channels repeat every three corners: 0 and 3 read red, 1 and 4 green, 2 and 5 blue. Each
    // has a 1 in its own channel and 0 in the others, so a corner that read the wrong one would
    // not rise.
    mesh->SetColors({{1, 0, 0, 0.0f}, {0, 1, 0, 0.1f}, {0, 0, 1, 0.2f}, {1, 0, 0, 0.3f}, {0, 1, 0, 0.4f}, {0, 0, 1, 0.5f}});
    mesh->SetTriangles({0, 1, 2, 3, 4, 5});
    auto sea = MakeMaterial("Unlit/Color", Color(1, 1, 1));
    // With the bottom at 0 and a depth of 2, a height of 1 lifts a vertex by 2: y = -1 becomes 1
    // and y = 0 becomes 2.
    sea->SetFloat("_Depth", 2.0f);
    sea->SetFloat("_Bottom", 0.0f);
    GameObject* go = GameObject::Create("Sea");
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(sea);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // Every corner has height 1, so the quad spans y 1..2 instead of -1..0.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, -0.5f, 0}), kBackground));
    // The sample is in the middle of the raised quad, where the flat one never reached.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 1.5f, 0}), Color::White()));
}

TEST_F(GlDrawTest, AWaterStripMovesWithItsScroll) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MeshRenderer* strip = MakeMesh(PrimitiveType::Quad, {0, 0, 0}, MakeMaterial("Unlit/Color", Color(1, 1, 1)), 0,
                                   Vector3(4.0f));
    strip->sharedMaterial()->SetFloat("_Scroll", 0.0f);
    Frame();
    // The colour is kept as a value, so drawing the next frame cannot change it.
    const Color before = PixelOf(*RenderBackend::ReadFrame(), *cam, {0.3f, 0.2f, 0});
    // A sixth is half of the pattern's period of a third. A whole period would bring back the same
    // picture, and the comparison below would fail.
    strip->sharedMaterial()->SetFloat("_Scroll", 1.0f / 6.0f); // half a ripple on
    Frame();
    const Color after = PixelOf(*RenderBackend::ReadFrame(), *cam, {0.3f, 0.2f, 0});
    EXPECT_FALSE(Near(before, after));
}

// The emission flag decides whether "_EmissionColor" is set on the material at all; without it the
// blend goes towards white.
struct BlendCase {
    const char* name;
    float blend;
    bool emission;
    Color expected;
    friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
};

class GlBlendTest : public GlTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GlBlendTest, BlendMixesTowardsWhiteOrTheEmissionColour) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MeshRenderer* cube = MakeCube({0, 0, 0}, Color(0.2f, 0.4f, 0.6f), 0, "Unlit/Color");
    cube->sharedMaterial()->SetFloat("_Blend", GetParam().blend);
    if (GetParam().emission) cube->sharedMaterial()->SetColor("_EmissionColor", Color(1, 0, 0));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), GetParam().expected));
}

// The result is colour + (target - colour) x blend. For HalfWhite red goes from 0.2 to 0.6; for
// HalfEmission, with red as target, blue goes from 0.6 to 0.3. A blend of 3 counts as 1 and leaves
// the pure emission colour.
INSTANTIATE_TEST_SUITE_P(Glow, GlBlendTest,
                         ::testing::Values(BlendCase{"None", 0.0f, false, Color(0.2f, 0.4f, 0.6f)},
                                           BlendCase{"FullWhite", 1.0f, false, Color(1, 1, 1)},
                                           BlendCase{"HalfWhite", 0.5f, false, Color(0.6f, 0.7f, 0.8f)},
                                           BlendCase{"HalfEmission", 0.5f, true, Color(0.6f, 0.2f, 0.3f)},
                                           BlendCase{"ClampedAboveOne", 3.0f, true, Color(1, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlDrawTest, TextureIsSampledWithScaleAndOffset) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color(1, 0, 0));
    tex->SetPixel(1, 0, Color(0, 1, 0));
    // Point filtering keeps the two texels apart. With smoothing, samples could be mixtures of red
    // and green.
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    auto plain = MakeMaterial("Unlit/Texture", Color::White());
    plain->SetMainTexture(tex);
    auto shifted = MakeMaterial("Unlit/Texture", Color::White());
    shifted->SetMainTexture(tex);
    shifted->SetMainTextureOffset({0.5f, 0.0f});
    MakeMesh(PrimitiveType::Quad, {-1.5f, 0, 0}, plain, 0, Vector3(2.0f));
    MakeMesh(PrimitiveType::Quad, {1.5f, 0, 0}, shifted, 0, Vector3(2.0f));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // The quad spans x from -2.5 to -0.5, so -2.0 and -1.0 are the middles of its halves, one for
    // each texel.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-2.0f, 0, 0}), Color(1, 0, 0)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.0f, 0, 0}), Color(0, 1, 0)));
    // Shifted by half the texture (wrapping): the halves trade places.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.0f, 0, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {2.0f, 0, 0}), Color(1, 0, 0)));
}

TEST_F(GlDrawTest, TextureChangesReachTheGpuAfterApply) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    auto tex = std::make_shared<Texture2D>(1, 1);
    // Fill is not followed by Apply here, and the colour is still expected on screen.
    tex->Fill(Color(1, 0, 0));
    auto m = MakeMaterial("Unlit/Texture", Color::White());
    m->SetMainTexture(tex);
    MakeMesh(PrimitiveType::Quad, {0, 0, 0}, m, 0, Vector3(2.0f));
    Frame();
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Color(1, 0, 0)));
    // The texture has already been drawn once in red, so this checks that a later change replaces
    // what the first frame used.
    tex->Fill(Color(0, 0, 1));
    Frame();
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Color(0, 0, 1)));
}

TEST_F(GlDrawTest, VertexColoursAndMeshChangesAreDrawn) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // The test edits this mesh, so it takes a private copy; the shared quad would carry the
    // changes into other users.
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
    mesh->SetColors(std::vector<Color>(4, Color(0, 1, 0)));
    GameObject* go = GameObject::Create("Colours");
    go->transform()->SetLocalScale(Vector3(2.0f));
    // SetMesh installs the mesh as the filter's own without copying it, so the edits made below
    // through this pointer reach the renderer.
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial("Unlit/VertexColor", Color::White()));
    Frame();
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Color(0, 1, 0)));

    // Moved right by a whole unit: the old buffers would leave the left edge covered.
    std::vector<Vector3> moved = mesh->vertices();
    for (auto& v : moved) v.x += 1.0f;
    // One local unit is two world units at this scale, so the quad moves from -1..1 to 1..3. The
    // sample at 1.5 is covered only afterwards, and the one at -0.7 only before.
    mesh->SetVertices(moved);
    mesh->SetColors(std::vector<Color>(4, Color(1, 0, 1)));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, 0, 0}), Color(1, 0, 1)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-0.7f, 0, 0}), kBackground));
}

TEST_F(GlDrawTest, SubMeshesDrawWithTheirOwnMaterials) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
    // The list is copied because the next call replaces sub-mesh 0 while the second half is still
    // needed for sub-mesh 1.
    const std::vector<int> tris = mesh->GetTriangles(0);
    ASSERT_EQ(tris.size(), 6u);
    mesh->SetTriangles({tris.begin(), tris.begin() + 3}, 0);
    mesh->SetTriangles({tris.begin() + 3, tris.end()}, 1);
    GameObject* go = GameObject::Create("Two");
    go->transform()->SetLocalScale(Vector3(2.0f));
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    // Materials are matched to sub-meshes by position: the first draws sub-mesh 0, the second
    // sub-mesh 1.
    go->AddComponent<MeshRenderer>()->SetSharedMaterials(
        {MakeMaterial("Unlit/Color", Color(1, 0, 0)), MakeMaterial("Unlit/Color", Color(0, 0, 1))});
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // On opposite sides of either diagonal: one triangle red, the other blue.
    const Color a = PixelOf(*frame, *cam, {-0.7f, -0.2f, 0});
    const Color b = PixelOf(*frame, *cam, {0.7f, 0.2f, 0});
    // Either colouring is accepted, because the test does not fix which of the quad's triangles
    // comes first.
    EXPECT_TRUE((Near(a, Color(1, 0, 0)) && Near(b, Color(0, 0, 1))) || (Near(a, Color(0, 0, 1)) && Near(b, Color(1, 0, 0))));
}

TEST_F(GlDrawTest, MirroredObjectStillShowsItsFrontFaces) {
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    MakeLight(kLightDirection);
    MeshRenderer* cube = MakeCube({0, 0, 0}, kCubeColor);
    // A negative scale on one axis reverses the order of the corners on screen. Culling has to
    // allow for that, or the front faces would vanish and the inside of the back would show.
    cube->transform()->SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
    Frame();
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Scaled(kCubeColor, 0.2f + kFrontDiffuse)));
}

TEST_F(GlDrawTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    // Two separate switches are tested: the renderer alone on the left, the whole object on the
    // right.
    MakeCube({-1.5f, 0, 0}, Color(1, 0, 0), 0, "Unlit/Color")->SetEnabled(false);
    MakeCube({1.5f, 0, 0}, Color(1, 0, 0), 0, "Unlit/Color")->gameObject()->SetActive(false);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.5f, 0, 0}), kBackground));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.5f, 0, 0}), kBackground));
}

// A quad whose corners run the other way round faces away from the camera:
// opaque shaders cull it, the UI's and the text's draw it.
TEST_F(GlDrawTest, AQuadFacingAwayIsCulledUnlessItsShaderIsTwoSided) {
    Camera* cam = MakeCamera({0, 0, -10}, kBackground);
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
    std::vector<int> tris = mesh->GetTriangles(0);
    // Exchanging the last two corners of each triangle reverses its direction, so 0, 1, 2 becomes
    // 0, 2, 1. The positions do not change.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
    mesh->SetTriangles(tris, 0);
    GameObject* go = GameObject::Create("Away");
    go->transform()->SetLocalScale(Vector3(2.0f));
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(MakeMaterial("Unlit/Color", Color(1, 0, 0)));
    Frame();
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), kBackground));
    // Mesh, object and renderer stay the same and only the material is replaced, so the shader
    // alone decides whether the quad appears.
    for (const char* shader : {"UI/Default", "Text"}) {
        renderer->SetSharedMaterial(MakeMaterial(shader, Color(1, 0, 0)));
        Frame();
        EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Color(1, 0, 0))) << shader;
    }
}

} // namespace
} // namespace eng::gltest
