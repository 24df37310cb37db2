#pragma once
// What the back end draws, read from the live scene in a deterministic order
// (scene order: the active scene, then the objects kept across loads; roots
// in order, each depth first).
#include <vector>

namespace eng {

class Camera;
class GameObject;
class Light;
class Renderer;

class RenderModel {
public:
    // Enabled renderers on active objects, in scene order.
    static std::vector<Renderer*> Renderers();
    // The renderers a camera draws, in drawing order: those whose object's
    // layer is in the camera's culling mask; opaque render queues first by
    // queue (scene order within one), then the transparent queues (above
    // 2500) by queue, then sorting order, then from far to near along the
    // camera's forward.
    static std::vector<Renderer*> RenderersFor(const Camera& camera);
    // Enabled lights on active objects, in scene order.
    static std::vector<Light*> Lights();

    // An object's place in scene order, to compare lexicographically.
    static std::vector<int> SceneOrderKey(const GameObject& go);
};

} // namespace eng
