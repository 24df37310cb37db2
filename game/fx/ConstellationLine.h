#pragma once
// Joins a list of points with line segments of a fixed width in screen
// pixels, at start: one new "LineSegment" object a pair of neighbours (and
// one from the last back to the first when looping), beside this object.
// In world space the segments keep their ends on the points.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng { template <class T> class TypeBuilder; }
class MaterialInstantiator;
class TexturePanner;

class ConstellationLine : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ConstellationLine>& t);

    eng::Ref<eng::LineRenderer> lineRenderer;
    std::vector<eng::Ref<eng::LineRenderer>> allLineRenderers; // not read here
    float pixelWidth = 1.0f;
    std::vector<eng::Ref<eng::Transform>> points;
    std::shared_ptr<eng::Material> lineRendererMaterial;
    float lineRendererWidth = 0.0f; // world units, computed at start
    bool loop = false;
    bool useWorldSpace = false;
    bool updateEveryFrame = false;  // not used here
    float panSpeedX = 0.0f;         // not used here
    eng::Ref<TexturePanner> texturePanner;
    eng::Ref<MaterialInstantiator> matInst;

    eng::LineRenderer* CreateNewLineSegment(eng::Transform* pointA, eng::Transform* pointB);

    void Start() override;
};
