#pragma once
// A view of the scene: orthographic or perspective, drawn into its pixel
// rectangle of the screen (or of its target texture).
//
// Conventions. Screen points are pixels with the origin at the bottom left;
// their z is the distance from the camera along its forward. Viewport points
// are the same with x, y from 0 to 1 across the camera's own rectangle.
// worldToCameraMatrix maps the runtime's left-handed world (the camera
// looking along +z) into OpenGL's right-handed eye space (looking along -z),
// so it flips z; projectionMatrix is OpenGL's (depth -1 at the near plane,
// +1 at the far plane). Together they are what a GL back end draws with.
// The camera's scale plays no part.
//
// Frames: a render-phase hook renders every enabled camera each frame,
// cameras with a target texture first, each group by depth. Render() hands
// the camera to renderCallback, which the back end fills, then runs the
// camera's post-render callbacks; with no renderCallback it does nothing.
//
// Level data: orthographic, orthographicSize, fieldOfView, aspect (0 or less:
// from the pixel rectangle), nearClipPlane, farClipPlane, depth, cullingMask,
// clearFlags (Skybox, SolidColor, Depth, Nothing), backgroundColor, rect.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {

template <class T> class TypeBuilder;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;     // half the view height in world units
    float fieldOfView = 60.0f;         // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;                // draw order: lower first
    int cullingMask = ~0;              // layers drawn
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192157f, 0.301961f, 0.474510f, 0.0f};
    Rect rect{0, 0, 1, 1};             // normalised viewport rectangle
    std::shared_ptr<RenderTexture> targetTexture;

    // Width / height of the pixel rectangle unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // The viewport rectangle in pixels of the screen (or the target texture),
    // rect clamped to 0..1.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the point (along forward when orthographic).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Renders this camera now (also when disabled), then its post-render callbacks.
    void Render();
    int AddPostRender(std::function<void(Camera&)> callback);
    void RemovePostRender(int id);

    // The first enabled camera, on an active object tagged "MainCamera", in scene order; or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth, then scene order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // Renders every enabled camera once (the render-phase hook calls it).
    static void RenderAll();

    // Filled by the back end: draws one camera.
    static std::function<void(Camera&)> renderCallback;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    // View-space point (GL eye space) of a viewport point at a distance.
    Vector3 ViewportToView(Vector3 viewport) const;
    Vector3 WorldToView(Vector3 world) const;

    float _aspect = 0.0f; // 0 or less: automatic
    struct PostRender {
        int id;
        std::function<void(Camera&)> fn;
    };
    std::vector<PostRender> _postRender;
    int _nextPostRenderId = 1;
};

} // namespace eng
