/*
 * Turns a camera's transform, lens settings and viewport rectangle into matrices and point
 * conversions, and runs the drawing of the live cameras. Construction and destruction keep a
 * shared registry, from which the static methods pick the cameras that are enabled at that moment.
 * Screen conversions pass through viewport space and world ones through view space, so pixelRect()
 * and aspect() shape the result in both directions. The first camera built also installs the
 * render hook.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace eng {

ENG_REGISTER_ENUM(CameraClearFlags, {{"Skybox", CameraClearFlags::Skybox},
                                     {"SolidColor", CameraClearFlags::SolidColor},
                                     {"Depth", CameraClearFlags::Depth},
                                     {"Nothing", CameraClearFlags::Nothing}});

namespace {

// Every live camera in creation order.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

const ResetRegistration s_reset(100, [] { Camera::renderCallback = nullptr; });

struct Ordered {
    Camera* camera;
    std::vector<int> key;
    std::size_t created;
};

// Enabled cameras on active objects with their scene order.
std::vector<Ordered> Live(bool mainOnly) {
    std::vector<Ordered> out;
    const auto& all = Registry();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Camera* c = all[i];
        if (!c->isActiveAndEnabled()) continue;
        if (mainOnly && !c->gameObject()->CompareTag("MainCamera")) continue;
        out.push_back({c, RenderModel::SceneOrderKey(*c->gameObject()), i});
    }
    return out;
}

// Keys compare element by element, so {0, 2} comes before {0, 2, 1}, and that before {0, 3}. Equal
// keys fall back to creation order, which leaves no ties for sorting.
bool SceneBefore(const Ordered& a, const Ordered& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.created < b.created;
}

} // namespace

std::function<void(Camera&)> Camera::renderCallback;

// The aspect field binds the raw override, not the result of aspect(), so an automatic aspect
// stays 0 in level data instead of freezing one window's ratio.
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Base<Behaviour>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("aspect", &Camera::_aspect)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect);
}
ENG_REGISTER_TYPE(Camera);

Camera::Camera() {
    // Cameras render in the frame's render phase; one hook serves them all.
    static const int hook = World::Get().AddHook(FramePhase::Render, [] { Camera::RenderAll(); });
    (void)hook;
    Registry().push_back(this);
}

Camera::~Camera() { std::erase(Registry(), this); }

// ---- projection -----------------------------------------------------------

float Camera::aspect() const {
    if (_aspect > 0.0f) return _aspect;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) { _aspect = aspect; }
void Camera::ResetAspect() { _aspect = 0.0f; }

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // The edges are clamped, not the size: x = -0.5 with width 1 becomes 0 to 0.5, which is 400
    // pixels of an 800 pixel target. A rectangle wholly outside ends up with size zero.
    const float x0 = math::Clamp01(rect.x), x1 = math::Clamp01(rect.x + rect.width);
    const float y0 = math::Clamp01(rect.y), y1 = math::Clamp01(rect.y + rect.height);
    return Rect{x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// Undoes the translation, then the rotation, then flips z. A point 5 units straight ahead of the
// camera is (0, 0, 5) after the rotation and (0, 0, -5) after the flip.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 flip = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
    return flip * glm::mat4_cast(glm::conjugate(t->rotation())) * glm::translate(Matrix4x4(1.0f), -t->position());
}

// The steps of worldToCameraMatrix() inverted and in reverse order; flip is its own inverse.
// Change the two together.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 flip = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
    return glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation()) * flip;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        const float s = orthographicSize;
        return glm::orthoRH_NO(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(fieldOfView * math::Deg2Rad, a, nearClipPlane, farClipPlane);
}

// ---- conversions ----------------------------------------------------------

Vector3 Camera::WorldToView(Vector3 world) const {
    const Transform* t = transform();
    Vector3 v = math::Rotate(glm::conjugate(t->rotation()), world - t->position());
    v.z = -v.z;
    return v;
}

Vector3 Camera::ViewportToView(Vector3 viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    // Half the view height at that distance: constant when orthographic, growing with distance in
    // perspective. At 90 degrees and z = 10 it is 10, so with aspect 2 the viewport point (1, 0.5,
    // 10) gives (20, 0, -10).
    const float halfHeight = orthographic ? orthographicSize : viewport.z * std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    return {nx * halfHeight * aspect(), ny * halfHeight, -viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = WorldToView(world);
    // Behind the camera this is negative, which in perspective also mirrors x and y, so callers
    // need to look at z before using the point.
    const float distance = -v.z;
    const float halfHeight = orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    const float halfWidth = halfHeight * aspect();
    return {(v.x / halfWidth + 1.0f) * 0.5f, (v.y / halfHeight + 1.0f) * 0.5f, distance};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 v = ViewportToView(viewport);
    // Back from eye space to the camera's own left-handed axes before its rotation is applied.
    v.z = -v.z;
    const Transform* t = transform();
    return t->position() + math::Rotate(t->rotation(), v);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    if (orthographic) {
        ray.direction = transform()->forward();
    } else {
        ray.direction = math::Normalized(ray.origin - transform()->position());
        // With the near plane at 0 the origin coincides with the camera and gives no direction, so
        // forward stands in.
        if (ray.direction == Vector3(0.0f)) ray.direction = transform()->forward();
    }
    return ray;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// ---- rendering --------------------------------------------------------------

void Camera::Render() {
    if (!renderCallback) return;
    // Drawing or a callback may destroy this camera; self turns null then and the loop stops
    // before touching it again.
    Ref<Camera> self(this);
    auto draw = renderCallback; // the callback may replace itself
    draw(*this);
    // Looping over a copy lets callbacks add or remove entries; one removed during the loop still
    // runs this time.
    auto callbacks = _postRender;
    for (auto& p : callbacks) {
        if (!self) return;
        // A failing callback is logged and the rest still run, whereas an exception from draw
        // leaves Render() and skips them all.
        try {
            p.fn(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in post-render of camera: ") + e.what(), this);
        }
    }
}

int Camera::AddPostRender(std::function<void(Camera&)> callback) {
    const int id = _nextPostRenderId++;
    _postRender.push_back({id, std::move(callback)});
    return id;
}

void Camera::RemovePostRender(int id) {
    std::erase_if(_postRender, [&](const PostRender& p) { return p.id == id; });
}

Camera* Camera::main() {
    // Depth plays no part here: among the tagged cameras the earliest in scene order wins.
    auto live = Live(true);
    auto it = std::min_element(live.begin(), live.end(), SceneBefore);
    return it == live.end() ? nullptr : it->camera;
}

std::vector<Camera*> Camera::allCameras() {
    auto live = Live(false);
    std::sort(live.begin(), live.end(), [](const Ordered& a, const Ordered& b) {
        if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        return SceneBefore(a, b);
    });
    std::vector<Camera*> out;
    for (auto& o : live) out.push_back(o.camera);
    return out;
}

void Camera::RenderAll() {
    if (!renderCallback) return;
    auto cameras = allCameras();
    // Textures are drawn first so that a screen camera can show them in the same frame. The
    // partition must be stable to keep depth order: texture cameras at 0 and 2 with screen cameras
    // at -1 and 1 run as 0, 2, -1, 1.
    std::stable_partition(cameras.begin(), cameras.end(), [](Camera* c) { return c->targetTexture != nullptr; });
    // One camera's drawing may destroy or disable a later one, so each is checked again just
    // before its turn.
    std::vector<Ref<Camera>> refs(cameras.begin(), cameras.end());
    for (auto& c : refs) {
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            c->Render();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception while rendering camera: ") + e.what(), c.get());
        }
    }
}

} // namespace eng
