/*
 * Rotation and blanking both derive from the one running angle, which keeps them in step.
 */
#include "game/levelscripts/Zoetrope.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void Zoetrope::Reflect(eng::TypeBuilder<Zoetrope>& t) {
    t.Base<eng::Behaviour>()
        .Field("angle", &Zoetrope::angle)
        .Field("speed", &Zoetrope::speed)
        .Field("mr", &Zoetrope::mr);
}

void Zoetrope::FixedUpdate() {
    angle += speed;
    transform()->SetRotation(eng::math::Euler(0.0f, angle, 0.0f));
    // The absolute value makes backward turning blank the same way. At 45 and 50 degrees the
    // remainders 0 and 5 blank; at 55 the remainder 10 shows.
    if (mr) mr->SetEnabled(std::fmod(std::fabs(angle), kFrameAngle) > kBlankAngle);
}

ENG_REGISTER_TYPE(Zoetrope);
