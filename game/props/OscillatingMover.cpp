/*
 * Sets a prop's local position each frame from a cosine of its own clock, offset from a stored
 * centre that MoveCentreOfMotion can shift while it runs.
 */
#include "game/props/OscillatingMover.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

void OscillatingMover::Reflect(eng::TypeBuilder<OscillatingMover>& t) {
    t.Base<eng::Behaviour>()
        .Field("deltaPosition", &OscillatingMover::deltaPosition)
        .Field("duration", &OscillatingMover::duration)
        .Field("startWithRandomOffset", &OscillatingMover::startWithRandomOffset)
        .Field("startParam", &OscillatingMover::startParam)
        .Field("centered", &OscillatingMover::centered);
}

void OscillatingMover::Start() {
    _startPosition = transform()->localPosition();
    if (startWithRandomOffset) startParam = eng::Random::Range(0.0f, 1.0f);
}

void OscillatingMover::MoveCentreOfMotion(eng::Vector3 worldDelta) {
    const eng::Transform* parent = transform()->parent();
    // The centre is kept in the parent's space, so a world delta has to be turned into it first.
    _startPosition += parent ? parent->InverseTransformDirection(worldDelta) : worldDelta;
}

void OscillatingMover::Update() {
    float c = 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * (_time / duration + startParam));
    // With duration 2 and phase 0, c goes from 0 to 1 in the first second; centred, it goes from
    // 0.5 to -0.5.
    if (!centered) c = 0.5f - c;
    transform()->SetLocalPosition(_startPosition + deltaPosition * c);
    _time += eng::Time::deltaTime();
}

ENG_REGISTER_TYPE(OscillatingMover);
