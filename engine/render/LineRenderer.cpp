/*
 * Holds a line's points and works out its widths, colours and bounding boxes for drawing. The
 * points are stored as given, and useWorldSpace decides which way they are converted when asked
 * for: WorldPositions() takes object points out to the world, localBounds() takes world points
 * into the object. Neither keeps its result, so the points may be changed directly between calls.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"

namespace eng {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}
ENG_REGISTER_TYPE(LineRenderer);

// Shrinking drops points from the end, and a negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3(0.0f)); }

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vector3(0.0f);
}

float LineRenderer::WidthAt(float t) const { return math::Lerp(startWidth, endWidth, t); }

Color LineRenderer::ColorAt(float t) const {
    t = math::Clamp01(t);
    return Color(math::Lerp(startColor.r, endColor.r, t), math::Lerp(startColor.g, endColor.g, t),
                 math::Lerp(startColor.b, endColor.b, t), math::Lerp(startColor.a, endColor.a, t));
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // Without a transform the points are returned unconverted.
    if (useWorldSpace || !transform()) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

namespace {
Bounds Around(const std::vector<Vector3>& pts, float half) {
    if (pts.empty()) return Bounds();
    Vector3 mn = pts.front(), mx = pts.front();
    for (auto& p : pts) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    Bounds b;
    b.SetMinMax(mn - Vector3(half), mx + Vector3(half));
    return b;
}
} // namespace

Bounds LineRenderer::localBounds() const {
    std::vector<Vector3> pts = positions;
    if (useWorldSpace && transform())
        for (auto& p : pts) p = transform()->InverseTransformPoint(p);
    // Either width may be the larger, and a negative one counts by its size: widths 1 and -3 grow
    // the box by 1.5.
    return Around(pts, 0.5f * std::max(std::abs(startWidth), std::abs(endWidth)));
}

// World points are boxed directly, so the object's transform has no effect on that result.
Bounds LineRenderer::bounds() const {
    if (!useWorldSpace) return Renderer::bounds();
    return Around(positions, 0.5f * std::max(std::abs(startWidth), std::abs(endWidth)));
}

} // namespace eng
