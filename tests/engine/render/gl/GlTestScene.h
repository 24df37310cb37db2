/*
 * Starts a headless renderer, fills a world with cameras, meshes and lights, and compares pixels
 * of the drawn image with expected colours. A test on the GlTest fixture builds its scene with the
 * Make helpers, calls Frame() to run the world once, reads the image back and checks it through
 * PixelOf and Near. Objects must be made before the frame that should show them. The helpers hand
 * out bare pointers for further setup, which the tests use without freeing.
 */
#pragma once
// Small scenes built in code for the GL back-end tests, and pixel helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng::gltest {

// Taller than wide. With the default orthographic half-height of 5 units, 240 pixels cover 10
// units, so one unit is 24 pixels and x is in view from about -3.3 to 3.3.
inline constexpr int kWidth = 160;
inline constexpr int kHeight = 240;

// Starts the headless back end on a small screen; skips the test when this
// machine cannot make any EGL context.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // GTEST_SKIP returns from here and keeps the test body from running, so the screen is
        // sized only once a context exists.
        if (!RenderBackend::StartHeadless(&why)) GTEST_SKIP() << "No headless OpenGL on this machine: " << why;
        Screen::SetSize(kWidth, kHeight);
    }

    static void Frame() { World::Get().RunFrame(1.0f / 60.0f); }
};

inline Camera* MakeCamera(Vector3 position, Color background, float size = 5.0f) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 100.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
}

inline std::shared_ptr<Material> MakeMaterial(const char* shader, Color color) {
    auto m = std::make_shared<Material>(Shader::Find(shader));
    m->SetColor(color);
    return m;
}

inline MeshRenderer* MakeMesh(PrimitiveType type, Vector3 position, std::shared_ptr<Material> material, int layer = 0,
                              Vector3 scale = Vector3(1.0f)) {
    GameObject* go = GameObject::Create("Mesh");
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

inline MeshRenderer* MakeCube(Vector3 position, Color color, int layer = 0, const char* shader = "Standard") {
    return MakeMesh(PrimitiveType::Cube, position, MakeMaterial(shader, color), layer);
}

// A directional light travelling along direction.
inline Light* MakeLight(Vector3 direction, Color color = Color::White(), float intensity = 1.0f) {
    GameObject* go = GameObject::Create("Light");
    go->transform()->SetRotation(math::LookRotation(direction));
    auto* l = go->AddComponent<Light>();
    l->type = LightType::Directional;
    l->color = color;
    l->intensity = intensity;
    return l;
}

inline Color PixelAt(const Texture2D& image, int x, int y) { return image.GetPixel(x, y); }

// The pixel under a world point as the camera projects it.
inline Color PixelOf(const Texture2D& image, const Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    // The casts drop the fraction, which picks the pixel the projected point falls in; depth plays
    // no part.
    return image.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Compares channel by channel, by default within three steps of an 8-bit channel, about 0.012.
// Alpha counts only when asked for, though the failure text prints it either way.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 3.0f / 255.0f, bool alpha = false) {
    const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance && (!alpha || std::abs(actual.a - expected.a) <= tolerance);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

// Clamps at the top only: (0.8, 0.4, 0) scaled by 2 gives (1, 0.8, 0). Alpha is passed on
// unscaled.
inline Color Scaled(Color c, float k) { return Color(std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a); }

} // namespace eng::gltest
