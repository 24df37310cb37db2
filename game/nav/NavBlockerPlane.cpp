/*
 * Decides whether the segment between two brush positions is cut by a bounded rectangle, working
 * in the rectangle's local space, where the test becomes a sign change in z and a range check.
 */
#include "game/nav/NavBlockerPlane.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"

using namespace eng;

bool NavBlockerPlane::DoesBlockConnection(const NavBrushComponent* brushA, const NavBrushComponent* brushB) const {
    if (!brushA || !brushB) return false;
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    return DoesBlockLocal(math::MultiplyPoint3x4(toLocal, brushA->transform()->position()),
                          math::MultiplyPoint3x4(toLocal, brushB->transform()->position()));
}

bool NavBlockerPlane::DoesBlockLocal(Vector3 a, Vector3 b) const {
    if ((a.z >= 0.0f) == (b.z >= 0.0f)) return false;
    // A centre within 0.01 of the plane counts as lying in it and is not cut off.
    if (std::fabs(a.z) < 0.01f || std::fabs(b.z) < 0.01f) return false;
    // t comes out negative, so subtracting moves from a towards b: a.z = 1 and b.z = -1 give t =
    // -0.5, the midpoint.
    float t = a.z / (b.z - a.z);
    float x = a.x - (b.x - a.x) * t;
    float y = a.y - (b.y - a.y) * t;
    return -width / 2 < x && x < width / 2 && -height / 2 < y && y < height / 2;
}

void NavBlockerPlane::Start() {
    Vector3 d = transform()->localScale() - Vector3(1.0f);
    if (glm::dot(d, d) >= 1e-10f) D::Error("NavBlockerPlane must have scale == 1", gameObject());
}

void NavBlockerPlane::Reflect(TypeBuilder<NavBlockerPlane>& t) {
    t.Base<Behaviour>().Field("width", &NavBlockerPlane::width).Field("height", &NavBlockerPlane::height);
}
ENG_REGISTER_TYPE(NavBlockerPlane);
