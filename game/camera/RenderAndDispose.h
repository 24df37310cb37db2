#pragma once
// Lets the camera on its object render a few frames, then switches a camera
// off and destroys a list of objects.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
}

class RenderAndDispose : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RenderAndDispose>& t);

    eng::Ref<eng::Camera> disposeCamera;
    std::vector<eng::Ref<eng::GameObject>> disposeObjects;
    int liveFrames = 2;

    // After each frame the camera on this object renders.
    void OnPostRender();
    int frameCount() const { return _frameCount; }

    void Start() override;
    void OnDestroy() override;

private:
    int _frameCount = 0;
    eng::Ref<eng::Camera> _hooked;
    int _hookId = 0;
};
