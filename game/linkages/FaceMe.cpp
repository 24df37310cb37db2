/*
 * Rebuilds the object's rotation each late update from the main camera's forward direction and the
 * parent's up axis, or world up without a parent.
 */
#include "game/linkages/FaceMe.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"

ENG_REGISTER_ENUM(FaceMe::FaceMeMode, {{"Constrain_1_axes", FaceMe::FaceMeMode::Constrain_1_axes},
                                       {"Constrain_2_axes", FaceMe::FaceMeMode::Constrain_2_axes}});

void FaceMe::Reflect(eng::TypeBuilder<FaceMe>& t) {
    t.Base<eng::Behaviour>()
        .Field("faceMeMode", &FaceMe::faceMeMode)
        .Field("doWobble", &FaceMe::doWobble)
        .Field("rotAngle", &FaceMe::rotAngle)
        .Field("wobbleSpeed", &FaceMe::wobbleSpeed)
        .Field("wobbleAmount", &FaceMe::wobbleAmount);
}

// The angle is the phase of the wobble's sine, so a random start keeps several objects from
// swaying in step.
void FaceMe::Start() { rotAngle = eng::Random::Range(0.0f, 1.0f) * 90.0f; }

void FaceMe::LateUpdate() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    using eng::math::Normalized;
    eng::Vector3 f = cam->transform()->forward();
    const eng::Transform* parent = transform()->parent();
    eng::Vector3 u = parent ? parent->TransformDirection(eng::math::Up()) : eng::math::Up();
    if (doWobble) {
        // Advances once per frame, in radians: at 0.1 a full sway takes about 63 frames.
        rotAngle += wobbleSpeed;
        u = eng::math::Rotate(eng::math::AngleAxis(std::sin(rotAngle) * wobbleAmount, -f), u);
    }
    eng::Vector3 r = Normalized(glm::cross(f, u));
    // Two axes look straight back along the view; one axis keeps u as up and drops the part of the
    // view along it, so the object only turns about u.
    if (faceMeMode == FaceMeMode::Constrain_2_axes)
        transform()->SetRotation(eng::math::LookRotation(-f, Normalized(glm::cross(r, f))));
    else
        transform()->SetRotation(eng::math::LookRotation(Normalized(glm::cross(r, u)), u));
}

ENG_REGISTER_TYPE(FaceMe);
