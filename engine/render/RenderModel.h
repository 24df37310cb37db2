#pragma once
// What the back end draws, in a deterministic order (scene order: the active
// scene, then the objects kept across loads; roots in order, each depth
// first; an object's components in order).
//
// Renderers and lights join the model's lists when they are made and leave
// when they are destroyed, so a frame reads the lists instead of walking the
// scene; the lists are put in scene order again only after the hierarchy
// changed (Scene::hierarchyVersion) or one joined or left.
#include <vector>

#include "engine/math/Math.h"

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
    // layer is in the camera's culling mask and whose culling bounds are not
    // wholly outside its view volume; opaque render queues first by queue
    // (scene order within one), then the transparent queues (above 2500) by
    // queue, then sorting order, then from far to near along the camera's
    // forward.
    static std::vector<Renderer*> RenderersFor(const Camera& camera);
    // Enabled lights on active objects, in scene order.
    static std::vector<Light*> Lights();

    // False only when the world-space box lies wholly outside one of the
    // planes of the camera's view volume (orthographic or perspective, near
    // and far planes included). A box of non-numbers is never left out.
    static bool MaySee(const Camera& camera, const Bounds& worldBounds);

    // An object's place in scene order, to compare lexicographically.
    static std::vector<int> SceneOrderKey(const GameObject& go);

    // Called by renderers and lights as they are made and destroyed.
    static void Join(Renderer* r);
    static void Leave(Renderer* r);
    static void Join(Light* l);
    static void Leave(Light* l);
};

} // namespace eng
