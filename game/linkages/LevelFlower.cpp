/*
 * Each update turns the target's horizontal distance from the screen middle into one blend factor
 * and applies it to all petals; without a target or main camera they keep their last angles.
 */
#include "game/linkages/LevelFlower.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/linkages/ScaleToScreenCentre.h"

void LevelFlower::Reflect(eng::TypeBuilder<LevelFlower>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &LevelFlower::target)
        .Field("distanceA", &LevelFlower::distanceA)
        .Field("distanceB", &LevelFlower::distanceB)
        .Field("min", &LevelFlower::min)
        .Field("max", &LevelFlower::max)
        .Field("petals", &LevelFlower::petals);
}

void LevelFlower::Update() {
    const eng::Transform* t = target.get();
    eng::Camera* cam = eng::Camera::main();
    if (!t || !cam) return;
    float x = cam->WorldToScreenPoint(t->position()).x;
    float d = std::abs(x - static_cast<float>(eng::Screen::width() / 2));
    float k = ScaleToScreenCentre::Blend(d, distanceA, distanceB);
    for (const auto& ref : petals)
        if (eng::Transform* petal = ref.get()) {
            // Only z is replaced, so petals keep their own x and y. With min 10 and max 90, a k of
            // 0.25 gives 30 degrees.
            eng::Vector3 e = petal->localEulerAngles();
            petal->SetLocalEulerAngles({e.x, e.y, min + (max - min) * k});
        }
}

ENG_REGISTER_TYPE(LevelFlower);
