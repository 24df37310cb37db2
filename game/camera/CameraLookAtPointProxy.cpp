/*
 * Passes each look-at action on to the point in target. The three routines share RunOn, which
 * yields the point's routine as a nested one; the immediate action is a plain call.
 */
#include "game/camera/CameraLookAtPointProxy.h"

#include "engine/scene/Reflect.h"

void CameraLookAtPointProxy::Reflect(eng::TypeBuilder<CameraLookAtPointProxy>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &CameraLookAtPointProxy::target)
        .Target("LookAtWithZoomIn", &CameraLookAtPointProxy::LookAtWithZoomIn)
        .Target("LookAtWithZoomOut", &CameraLookAtPointProxy::LookAtWithZoomOut)
        .Target("LookAtWithZoomToDefault", &CameraLookAtPointProxy::LookAtWithZoomToDefault)
        .Target("LookAtWithZoomOutImmediate", &CameraLookAtPointProxy::LookAtWithZoomOutImmediate);
}

namespace {
// The Ref is taken by value so that the coroutine's frame owns a copy; a reference could dangle
// once the routine is suspended. The member pointer selects the action, and a null target ends the
// routine without a yield.
eng::Routine RunOn(eng::Ref<CameraLookAtPoint> target, eng::Routine (CameraLookAtPoint::*action)()) {
    if (CameraLookAtPoint* t = target.get()) co_yield (t->*action)();
}
} // namespace

eng::Routine CameraLookAtPointProxy::LookAtWithZoomIn() { return RunOn(target, &CameraLookAtPoint::LookAtWithZoomIn); }
eng::Routine CameraLookAtPointProxy::LookAtWithZoomOut() { return RunOn(target, &CameraLookAtPoint::LookAtWithZoomOut); }
eng::Routine CameraLookAtPointProxy::LookAtWithZoomToDefault() {
    return RunOn(target, &CameraLookAtPoint::LookAtWithZoomToDefault);
}
void CameraLookAtPointProxy::LookAtWithZoomOutImmediate() {
    if (CameraLookAtPoint* t = target.get()) t->LookAtWithZoomOutImmediate();
}

ENG_REGISTER_TYPE(CameraLookAtPointProxy);
