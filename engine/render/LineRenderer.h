#pragma once
// A strip through a list of points, its width and colour blended from the
// start to the end; the back end faces it to the camera. Points are in world
// space when useWorldSpace is set, else in the object's space; loop joins
// the last point back to the first.
//
// Level data: positions, startWidth, endWidth, startColor, endColor, useWorldSpace, loop.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (SetPosition) or give the origin (GetPosition).
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    void SetWidth(float start, float end) { startWidth = start, endWidth = end; }
    void SetColors(Color start, Color end) { startColor = start, endColor = end; }

    // Width and colour at t from 0 (first point) to 1 (last).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    // Around the points, grown by half the widest width.
    Bounds localBounds() const override;
    Bounds bounds() const override;

    static void Reflect(TypeBuilder<LineRenderer>& t);
};

} // namespace eng
