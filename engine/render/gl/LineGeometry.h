#pragma once
// Turns a line renderer's points into a strip of triangles facing the viewer:
// at each point the strip is as wide as the line there, across the line's
// direction and the direction to the viewer. Inner points take the mean of
// their two segments' directions so joins do not open up. Width and colour
// run from start to end by distance along the line.
#include "engine/render/gl/DrawVertex.h"

namespace eng {

class LineRenderer;

struct LineStyle {
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;
};

class LineGeometry {
public:
    // World-space triangles for a viewer at viewerPosition looking along
    // viewerForward (an orthographic viewer looks the same way from every
    // point). Fewer than two distinct points give nothing.
    static DrawTriangles Build(const std::vector<Vector3>& points, const LineStyle& style, Vector3 viewerPosition,
                               Vector3 viewerForward, bool orthographic);
    static DrawTriangles Build(const LineRenderer& line, Vector3 viewerPosition, Vector3 viewerForward,
                               bool orthographic);
};

} // namespace eng
