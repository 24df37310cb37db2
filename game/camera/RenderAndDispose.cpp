/*
 * Start hooks a callback onto the camera sharing this object, and each render of that camera
 * advances a count that decides when disposal happens. OnDestroy unhooks it using the camera and
 * id that Start kept.
 */
#include "game/camera/RenderAndDispose.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

void RenderAndDispose::Reflect(eng::TypeBuilder<RenderAndDispose>& t) {
    t.Base<eng::Behaviour>()
        .Field("disposeCamera", &RenderAndDispose::disposeCamera)
        .Field("disposeObjects", &RenderAndDispose::disposeObjects)
        .Field("liveFrames", &RenderAndDispose::liveFrames)
        .Field("_frameCount", &RenderAndDispose::_frameCount);
}

void RenderAndDispose::Start() {
    eng::Camera* cam = GetComponent<eng::Camera>();
    if (!cam) return;
    _hooked = cam;
    eng::Ref<RenderAndDispose> self(this);
    // Captures a Ref instead of a bare this, so a call after the component is gone does nothing.
    _hookId = cam->AddPostRender([self](eng::Camera&) {
        if (RenderAndDispose* r = self.get()) r->OnPostRender();
    });
}

void RenderAndDispose::OnDestroy() {
    if (eng::Camera* cam = _hooked.get()) cam->RemovePostRender(_hookId);
}

void RenderAndDispose::OnPostRender() {
    ++_frameCount;
    // With liveFrames at 2, renders one and two return here and the third disposes.
    if (_frameCount <= liveFrames) return;
    if (eng::Camera* cam = disposeCamera.get()) cam->SetEnabled(false);
    // Objects destroyed at an earlier render read as null now: nothing happens to them again.
    for (const auto& obj : disposeObjects)
        if (eng::GameObject* go = obj.get()) eng::Destroy(go);
}

ENG_REGISTER_TYPE(RenderAndDispose);
