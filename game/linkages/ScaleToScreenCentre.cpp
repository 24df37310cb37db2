/*
 * Each frame the target's screen height is compared with the middle of the screen, and the pixel
 * distance is blended into one uniform local scale. Horizontal position plays no part.
 */
#include "game/linkages/ScaleToScreenCentre.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void ScaleToScreenCentre::Reflect(eng::TypeBuilder<ScaleToScreenCentre>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &ScaleToScreenCentre::target)
        .Field("distanceA", &ScaleToScreenCentre::distanceA)
        .Field("distanceB", &ScaleToScreenCentre::distanceB)
        .Field("scaleA", &ScaleToScreenCentre::scaleA)
        .Field("scaleB", &ScaleToScreenCentre::scaleB);
}

float ScaleToScreenCentre::Blend(float distance, float distanceA, float distanceB) {
    float span = distanceB - distanceA;
    // Avoids dividing by zero when both distances are equal.
    if (span == 0.0f) return distance < distanceA ? 0.0f : 1.0f;
    // From 100 to 300 a distance of 200 gives 0.5. Reversed ends work too, as both signs flip:
    // from 300 to 100, a distance of 250 gives 0.25.
    return std::clamp((distance - distanceA) / span, 0.0f, 1.0f);
}

void ScaleToScreenCentre::Update() {
    eng::Transform* t = target.get();
    eng::Camera* cam = eng::Camera::main();
    if (!t || !cam) return;
    float y = cam->WorldToScreenPoint(t->position()).y;
    float d = std::abs(y - static_cast<float>(eng::Screen::height() / 2));
    float k = Blend(d, distanceA, distanceB);
    t->SetLocalScale(eng::Vector3(scaleA + (scaleB - scaleA) * k));
}

ENG_REGISTER_TYPE(ScaleToScreenCentre);
