/*
 * Converts the object's world position to viewport coordinates, replaces the chosen axes and
 * converts back. Without a main camera the object stays put.
 */
#include "game/linkages/ViewportToWorldSpace.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void ViewportToWorldSpace::Reflect(eng::TypeBuilder<ViewportToWorldSpace>& t) {
    t.Base<eng::Behaviour>()
        .Field("matchX", &ViewportToWorldSpace::matchX)
        .Field("xPos", &ViewportToWorldSpace::xPos)
        .Field("matchY", &ViewportToWorldSpace::matchY)
        .Field("yPos", &ViewportToWorldSpace::yPos);
}

void ViewportToWorldSpace::UpdatePosition() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Vector3 v = cam->WorldToViewportPoint(transform()->position());
    // Keeping v.z holds the depth from the camera; an axis that isn't matched passes its own
    // viewport value back.
    transform()->SetPosition(cam->ViewportToWorldPoint({matchX ? xPos : v.x, matchY ? yPos : v.y, v.z}));
}

ENG_REGISTER_TYPE(ViewportToWorldSpace);
