/*
 * Shifts a layer each frame from its recorded local position, so shifts do not accumulate. Awake
 * prepares a factor for each axis, and LateUpdate applies them to the gap between parent and main
 * camera; without a camera the layer stays put.
 */
#include "game/props/ParallaxShifter.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/scene/GameScene.h"

void ParallaxShifter::Reflect(eng::TypeBuilder<ParallaxShifter>& t) {
    t.Base<eng::Behaviour>()
        .Field("depth", &ParallaxShifter::depth)
        .Field("useOffsetX", &ParallaxShifter::useOffsetX)
        .Field("useOffsetY", &ParallaxShifter::useOffsetY);
}

void ParallaxShifter::Awake() {
    initialLocalPosition = transform()->localPosition();
    initialWorldPosition = transform()->position();
    // Scaled in place, so this must run just once: 500 becomes 0.5.
    depth *= 0.001f;
    depthX = useOffsetX ? depth : 0.0f;
    depthY = useOffsetY ? depth : 0.0f;
}

void ParallaxShifter::LateUpdate() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Transform* parent = transform()->parent();
    // A layer without a parent is measured from the world origin.
    const eng::Vector3 d = GameScene::WorldToPanPoint(parent ? parent->position() : eng::Vector3(0.0f)) -
                           GameScene::WorldToPanPoint(cam->transform()->position());
    offset = eng::Vector3(d.x * 41.0f * depthX, d.y * 41.0f * depthY, 0.0f);
    transform()->SetLocalPosition(initialLocalPosition + offset);
}

ENG_REGISTER_TYPE(ParallaxShifter);
