/*
 * Reads the master's angle after the frame's updates and overwrites one Euler component of the
 * target, writing the other two back as they were read.
 */
#include "game/linkages/RotateSegment.h"

#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Rotatable.h"

ENG_REGISTER_ENUM(RotateSegment::axis,
                  {{"X", RotateSegment::axis::X}, {"Y", RotateSegment::axis::Y}, {"Z", RotateSegment::axis::Z}});

void RotateSegment::Reflect(eng::TypeBuilder<RotateSegment>& t) {
    t.Base<eng::Behaviour>()
        .Field("master", &RotateSegment::master)
        .Field("target", &RotateSegment::target)
        .Field("offset", &RotateSegment::offset)
        .Field("rotationAxis", &RotateSegment::rotationAxis);
}

void RotateSegment::LateUpdate() {
    const Rotatable* m = master.get();
    eng::Transform* t = target.get();
    if (!m || !t) return;
    // Angle 0 gives offset + 90, 180 gives offset + 45 and 360 gives offset; the halved angle
    // makes the whole cycle 720 degrees.
    float f = offset + 45.0f + 45.0f * std::cos(glm::radians(m->currentAngle() / 2.0f));
    eng::Vector3 angles = t->eulerAngles();
    // The enum's values serve as vector indices, so they must stay 0 to 2.
    angles[static_cast<int>(rotationAxis)] = f;
    t->SetEulerAngles(angles);
}

ENG_REGISTER_TYPE(RotateSegment);
