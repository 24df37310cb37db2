/*
 * Drops repeated points, measures the distance along the rest, then offsets each kept point to
 * both sides and joins neighbouring pairs with two triangles. The overload for a line renderer
 * copies its settings into a LineStyle and runs the same code on its world positions. Nothing is
 * kept between calls.
 */
#include "engine/render/gl/LineGeometry.h"

#include "engine/render/LineRenderer.h"

namespace eng {

namespace {

Color Mix(Color a, Color b, float t) {
    return Color(math::LerpUnclamped(a.r, b.r, t), math::LerpUnclamped(a.g, b.g, t), math::LerpUnclamped(a.b, b.b, t),
                 math::LerpUnclamped(a.a, b.a, t));
}

} // namespace

DrawTriangles LineGeometry::Build(const std::vector<Vector3>& input, const LineStyle& style, Vector3 viewerPosition,
                                  Vector3 viewerForward, bool orthographic) {
    // Repeated points have no direction; drop them.
    std::vector<Vector3> pts;
    pts.reserve(input.size() + 1);
    for (const Vector3& p : input)
        if (pts.empty() || math::SqrMagnitude(p - pts.back()) > 1e-12f) pts.push_back(p);
    // A copy of the first point makes the last segment run back to the start: a triangle's three
    // corners become four points. Input that already ends where it began gets no copy.
    if (style.loop && pts.size() > 2 && math::SqrMagnitude(pts.front() - pts.back()) > 1e-12f) pts.push_back(pts.front());
    DrawTriangles out;
    if (pts.size() < 2) return out;

    const std::size_t n = pts.size();
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + math::Distance(pts[i - 1], pts[i]);
    const float total = along.back() > 0.0f ? along.back() : 1.0f;
    const bool closed = style.loop && n > 3 && pts.front() == pts.back();

    std::vector<Vector3> left(n), right(n);
    std::vector<Color> colors(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 dir;
        // Both ends of a closed loop take the mean of the last and first segments, so they get the
        // same direction and the seam meets. pts[n - 2] is the last point before the repeat.
        if (closed && (i == 0 || i == n - 1))
            dir = math::Normalized(pts[0] - pts[n - 2]) + math::Normalized(pts[1] - pts[0]);
        else if (i == 0) dir = pts[1] - pts[0];
        else if (i == n - 1) dir = pts[n - 1] - pts[n - 2];
        else dir = math::Normalized(pts[i] - pts[i - 1]) + math::Normalized(pts[i + 1] - pts[i]);
        dir = math::Normalized(dir);
        // Opposite directions cancel where the line doubles back, so the chord between the two
        // neighbours serves instead.
        if (dir == Vector3(0.0f)) dir = math::Normalized(pts[i + (i + 1 < n ? 1 : 0)] - pts[i > 0 ? i - 1 : 0]);
        const Vector3 toViewer = orthographic ? -viewerForward : math::Normalized(viewerPosition - pts[i]);
        Vector3 side = math::Normalized(math::Cross(dir, toViewer));
        // A line seen end on has no side from the viewer; world up, then plain right, keep the
        // strip from collapsing to no width.
        if (side == Vector3(0.0f)) side = math::Normalized(math::Cross(dir, math::Up()));
        if (side == Vector3(0.0f)) side = math::Right();
        const float t = along[i] / total;
        // Points at distances 0, 1 and 4 give the middle one t = 0.25, so a width running from 2
        // to 6 is 3 there and half is 1.5.
        const float half = 0.5f * math::LerpUnclamped(style.startWidth, style.endWidth, t);
        left[i] = pts[i] - side * half;
        right[i] = pts[i] + side * half;
        colors[i] = Mix(style.startColor, style.endColor, t);
    }

    const Vector3 normal = -viewerForward;
    auto vertex = [&](Vector3 p, std::size_t i, float v) {
        DrawVertex d;
        d.position = p;
        d.normal = normal;
        d.uv = Vector2(along[i] / total, v);
        d.color = colors[i];
        return d;
    };
    out.reserve((n - 1) * 6);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const DrawVertex a = vertex(left[i], i, 0), b = vertex(right[i], i, 1);
        const DrawVertex c = vertex(left[i + 1], i + 1, 0), d = vertex(right[i + 1], i + 1, 1);
        out.insert(out.end(), {a, c, b, b, c, d});
    }
    return out;
}

DrawTriangles LineGeometry::Build(const LineRenderer& line, Vector3 viewerPosition, Vector3 viewerForward,
                                  bool orthographic) {
    LineStyle style;
    style.startWidth = line.startWidth;
    style.endWidth = line.endWidth;
    style.startColor = line.startColor;
    style.endColor = line.endColor;
    style.loop = line.loop;
    return Build(line.WorldPositions(), style, viewerPosition, viewerForward, orthographic);
}

} // namespace eng
