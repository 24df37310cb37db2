/*
 * Sets up a scene for screenshots in a single call, working through three lists and skipping null
 * entries.
 */
#include "game/camera/ScreenshotHelper.h"

#include "engine/scene/Reflect.h"

void ScreenshotHelper::Reflect(eng::TypeBuilder<ScreenshotHelper>& t) {
    t.Base<eng::Behaviour>()
        .Field("cameras", &ScreenshotHelper::cameras)
        .Field("cameraPanControllers", &ScreenshotHelper::cameraPanControllers)
        .Field("turnOff", &ScreenshotHelper::turnOff)
        .Field("newCameraSize", &ScreenshotHelper::newCameraSize)
        .Target("EnterScreenshotMode", &ScreenshotHelper::EnterScreenshotMode);
}

// Works one way: the previous camera sizes and active states are not stored, so a caller that
// wants them back must record them first.
void ScreenshotHelper::EnterScreenshotMode() {
    // The camera stops following touches.
    for (const auto& pan : cameraPanControllers)
        if (CameraPanController* p = pan.get()) p->SetEnabled(false);
    for (const auto& cam : cameras)
        if (eng::Camera* c = cam.get()) c->orthographicSize = newCameraSize;
    // Deactivates the objects without destroying them, so they can be switched on again.
    for (const auto& obj : turnOff)
        if (eng::GameObject* go = obj.get()) go->SetActive(false);
}

ENG_REGISTER_TYPE(ScreenshotHelper);
