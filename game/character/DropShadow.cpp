/*
 * Draws a walker's shadow as a strip of seven rows that bends over the joint between two brushes
 * and fades where it turns away from the camera. Start builds the mesh and keeps working copies of
 * its vertices and colours; PosParentUpdate edits those copies and uploads what changed. Each
 * update goes from row heights to normals, then placement, then alpha, since the alpha needs both
 * the normals and the new rotation. The heroine's strip is reshaped on every update, other
 * walkers' only on the first.
 */
#include "game/character/DropShadow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/BaseLocomotion.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"

using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

void DropShadow::Reflect(eng::TypeBuilder<DropShadow>& t) {
    t.Base<eng::Behaviour>().Field("mesh", &DropShadow::mesh).Field("halfShadowSize", &DropShadow::halfShadowSize);
}

namespace {

// For a unit normal, 0.9 is a tilt of about 26 degrees: a 45 degree ramp (0.707) is a slope, while
// level floors (1) and walls (0) are not.
bool IsSlope(const NavBrushComponent* b) { return b->normal.y > 0.0f && b->normal.y < 0.9f; }

} // namespace

std::shared_ptr<eng::Mesh> DropShadow::BuildMesh(float h) {
    auto m = std::make_shared<eng::Mesh>("DropShadow");
    std::vector<Vector3> v(maxVerts);
    std::vector<eng::Vector2> uv(maxVerts);
    for (int i = 0; i < maxVerts; i += 2) {
        // Rows run from -h at i = 0 to h at i = 12, so row 3 lies exactly under the centre.
        const float z = h * static_cast<float>(i) / 6.0f - h;
        v[i] = {-h, 0.0f, z};
        v[i + 1] = {h, 0.0f, z};
        uv[i] = {0.0f, static_cast<float>(i) / 13.0f};
        uv[i + 1] = {1.0f, static_cast<float>(i) / 13.0f};
    }
    std::vector<int> tris;
    for (int i = 0; i <= 10; i += 2) tris.insert(tris.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    m->SetVertices(std::move(v));
    m->SetUVs(std::move(uv));
    m->SetColors(std::vector<eng::Color>(maxVerts, eng::Color::White()));
    m->SetTriangles(std::move(tris));
    return m;
}

float DropShadow::RowAlpha(float intensity, float nf) {
    // Rows facing away from the camera would take arccos of more than 1: they are edge-on or hidden, so no shadow.
    const float x = std::clamp(1.0f + nf, -1.0f, 1.0f);
    // A row facing the camera squarely has nf = -1, so arccos(0) gives full alpha. At nf = -0.4
    // the arccos is 0.927 and the fade about 0.71; from about -0.29 upward it is 0.
    const float fade = std::clamp((std::acos(x) - std::numbers::pi_v<float> / 4.0f) * 5.0f, 0.0f, 1.0f);
    return std::clamp(intensity, 0.0f, 1.0f) * fade;
}

eng::Mesh* DropShadow::OwnMesh() {
    eng::MeshFilter* f = mesh.get();
    return f ? f->mesh() : nullptr;
}

void DropShadow::Start() {
    eng::Transform* parent = transform()->parent();
    _character = parent ? parent->gameObject()->GetComponent<BaseLocomotion>() : nullptr;
    if (BaseLocomotion* c = _character.get()) c->_shadow = this;
    else D::Error("DropShadow has no walker on its parent object", gameObject());
    if (!mesh.get()) mesh = gameObject()->GetComponent<eng::MeshFilter>();
    if (!mesh.get()) {
        D::Error("DropShadow has no mesh filter; one is added", gameObject());
        mesh = gameObject()->AddComponent<eng::MeshFilter>();
    }
    std::shared_ptr<eng::Mesh> m = BuildMesh(halfShadowSize);
    // Later updates change only y in this copy; x and z stay as built.
    std::copy(m->vertices().begin(), m->vertices().end(), _verts.begin());
    const float alpha = _character.get() ? std::clamp(_character->getShadowIntensity(), 0.0f, 1.0f) : 1.0f;
    _color.fill(eng::Color(1.0f, 1.0f, 1.0f, alpha));
    _normals.fill(Vector3(0.0f));
    m->SetColors({_color.begin(), _color.end()});
    mesh->SetMesh(std::move(m));
    // Makes the next PosParentUpdate compute the normals, which are still zero here, for every
    // kind of walker.
    _isInitialised = false;
}

std::optional<Vector3> DropShadow::findConnectionBoundaryPos(const NavBrushComponent* source,
                                                             const NavBrushComponent* target) {
    if (!source || !target) return std::nullopt;
    NavBoundaryComponent* b = source->GetConnectionBoundary(target);
    if (!b) return std::nullopt;
    return b->transform()->position();
}

// Here t is 0.25 at the centre of the first brush, 0.5 at the joint and 0.75 at the centre of the
// second. Only differences between results matter, as the caller subtracts the height under the
// shadow's centre.
float DropShadow::getRelHightAtNodePos(const NavBrushComponent* from, const NavBrushComponent* to, float t) const {
    if (!from || !to) return 0.0f;
    const Vector3 up = _character.get() ? _character->getShadowUp() : Vector3(0.0f, 1.0f, 0.0f);
    auto H = [&](Vector3 p) { return glm::dot(p, up); };
    const NavBrushComponent* under = t < 0.5f ? from : to;
    const NavBrushComponent* other = under == from ? to : from;
    // A brush with an exactly horizontal normal, such as a wall, gives no height profile, so the
    // strip stays flat.
    if (from->normal.y == 0.0f || to->normal.y == 0.0f) return 0.0f;
    // Without a joining boundary there is no edge to measure from: flat.
    auto edge = [&](const NavBrushComponent* brush, const NavBrushComponent* toward) -> std::optional<float> {
        std::optional<Vector3> p = findConnectionBoundaryPos(brush, toward);
        if (!p) return std::nullopt;
        return H(*p) - H(brush->transform()->position());
    };
    if (!IsSlope(under)) {
        if (!IsSlope(other)) return 0.0f;
        // Level ground has one height throughout, that of the joint measured from the slope's
        // centre, so both sides agree at t = 0.5.
        return edge(other, under).value_or(0.0f);
    }
    // Linear along the slope: the full edge height at the joint, 0 at the slope's centre and the
    // negated edge height at its far end.
    if (!IsSlope(other)) return edge(under, other).value_or(0.0f) * (1.0f - 4.0f * std::fabs(t - 0.5f));
    const float c = edge(from, to).value_or(0.0f), e = edge(to, from).value_or(0.0f);
    return c + (1.0f - t) * (e - 2.0f * c);
}

void DropShadow::PosParentUpdate() {
    BaseLocomotion* walker = _character.get();
    if (!walker) return;
    const bool heroine = dynamic_cast<CharacterLocomotion*>(walker) != nullptr;
    const bool rebuild = heroine || !_isInitialised;
    _isInitialised = true;
    NavBrushComponent* from = walker->lastValidBrush();
    NavBrushComponent* to = walker->getTargetBrush();
    const float s = walker->GetInterpT();
    const float h = halfShadowSize;
    const bool moving = from && to && from != to;
    if (rebuild) {
        if (moving) {
            // Subtracting this keeps the middle row at height 0. Stepping from level ground onto a
            // slope whose joint lies 0.5 below its centre, with s = 0.5 and h = 0.5, ref is -0.5;
            // the front row samples t = 0.75, gets 0 and so rises by 0.5.
            const float ref = getRelHightAtNodePos(from, to, (s + 0.5f) * 0.5f);
            for (int r = 0; r < maxStairs; ++r) {
                const float o = h * 2.0f * static_cast<float>(r) / 6.0f - h;
                const float height = getRelHightAtNodePos(from, to, (s + o + 0.5f) * 0.5f) - ref;
                _verts[2 * r].y = _verts[2 * r + 1].y = height;
            }
        }
        auto segment = [&](int a, int b) {
            const Vector3 d = _verts[2 * b] - _verts[2 * a];
            // Perpendicular to the segment in the strip's YZ plane; rows advance in z, so it
            // points upward. Inner rows blend both neighbouring segments, end rows have just one.
            return eng::math::Normalized(Vector3(0.0f, d.z, -d.y));
        };
        for (int r = 0; r < maxStairs; ++r) {
            Vector3 n(0.0f);
            if (r > 0) n += segment(r - 1, r);
            if (r < maxStairs - 1) n += segment(r, r + 1);
            _normals[2 * r] = _normals[2 * r + 1] = eng::math::Normalized(n);
        }
    }
    const Vector3 up = walker->getShadowUp();
    if (moving) {
        if (NavBoundaryComponent* entry = walker->entryBoundary()) {
            Vector3 d = eng::math::Normalized(to->transform()->position() - entry->transform()->position());
            d -= glm::dot(d, up) * up;
            // Local z follows the walk, so the last row leads. When the direction runs almost
            // along up, too little is left after the projection to aim by, and the old rotation
            // stays.
            if (glm::length(d) > 0.1f) transform()->SetRotation(eng::math::LookRotation(eng::math::Normalized(d), up));
        }
    }
    const Vector3 forward = BaseLocomotion::CameraForward();
    // Moved against the camera's view direction, so the strip sits in front of the surface it lies
    // on.
    transform()->SetPosition(walker->getShadowRootPosition() - forward * cameraOffset);
    bool colorsChanged = false;
    const State st = walker->locoState();
    if (heroine || st == State::LocoWalkUpCorner || st == State::LocoWalkDownCorner || st == State::LocoCustomAnim) {
        const float intensity = walker->getShadowIntensity();
        const eng::Quaternion rot = transform()->rotation();
        for (int r = 0; r < maxStairs; ++r) {
            const Vector3 n = rot * _normals[2 * r];
            const eng::Color c(1.0f, 1.0f, 1.0f, RowAlpha(intensity, glm::dot(n, forward)));
            const float da = c.a - _color[2 * r].a;
            // Alpha changes below 0.00001 are ignored, which spares the colour upload while
            // nothing visibly fades.
            if (da * da >= 1e-10f) {
                _color[2 * r] = _color[2 * r + 1] = c;
                colorsChanged = true;
            }
        }
    }
    if (eng::Mesh* m = OwnMesh()) {
        if (rebuild) m->SetVertices({_verts.begin(), _verts.end()});
        if (colorsChanged) m->SetColors({_color.begin(), _color.end()});
    }
}

ENG_REGISTER_TYPE(DropShadow);
