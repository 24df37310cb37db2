#pragma once
// The conversions navigation needs between world space and pan space (the
// local space of the scene's camera-aligned pan-space transform), taken once
// per rescan or query so that thousands of points do not each invert the
// transform's matrix again. Also carries the view: the main camera's forward
// axis and position, which link making and tap picking read.
#include "engine/math/Math.h"

namespace eng {
class Transform;
}

struct NavPanSpace {
    eng::Matrix4x4 worldToPan{1.0f};
    eng::Matrix4x4 panToWorld{1.0f};
    // World direction of the main camera's forward axis (of pan +z when there is no camera).
    eng::Vector3 viewForward{0.0f, 0.0f, 1.0f};
    // World position of the main camera (of the pan-space origin when there is no camera).
    eng::Vector3 viewPosition{0.0f};

    eng::Vector3 WorldToPan(eng::Vector3 p) const { return eng::math::MultiplyPoint3x4(worldToPan, p); }
    eng::Vector3 PanToWorld(eng::Vector3 p) const { return eng::math::MultiplyPoint3x4(panToWorld, p); }
    // World direction of pan +z, unit length.
    eng::Vector3 panForward() const;

    // Pan space of the transform (identity when there is none), viewed from
    // the main camera when the scene has one.
    static NavPanSpace Of(const eng::Transform* panSpaceTransform);
};
