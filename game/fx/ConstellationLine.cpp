/*
 * Builds a chain of line segment objects between listed points when it starts. Start first works
 * out the line width and settles on a material, because CreateNewLineSegment reads both for each
 * segment it makes. World-space segments get a LineSegment component that keeps following the
 * points, while local ones are placed once.
 */
#include "game/fx/ConstellationLine.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/fx/LineSegment.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/fx/TexturePanner.h"

void ConstellationLine::Reflect(eng::TypeBuilder<ConstellationLine>& t) {
    t.Base<eng::Behaviour>()
        .Field("lineRenderer", &ConstellationLine::lineRenderer)
        .Field("allLineRenderers", &ConstellationLine::allLineRenderers)
        .Field("pixelWidth", &ConstellationLine::pixelWidth)
        .Field("points", &ConstellationLine::points)
        .Field("lineRendererMaterial", &ConstellationLine::lineRendererMaterial)
        .Field("loop", &ConstellationLine::loop)
        .Field("useWorldSpace", &ConstellationLine::useWorldSpace)
        .Field("updateEveryFrame", &ConstellationLine::updateEveryFrame)
        .Field("panSpeedX", &ConstellationLine::panSpeedX)
        .Field("texturePanner", &ConstellationLine::texturePanner)
        .Field("matInst", &ConstellationLine::matInst);
}

void ConstellationLine::Start() {
    const eng::Camera* camera = eng::Camera::main();
    const int screenHeight = eng::Screen::height();
    // The orthographic size is half the view's height in world units. With size 5 and a screen
    // 1000 pixels high, one pixel is 0.01 units wide.
    if (camera && screenHeight > 0)
        lineRendererWidth = pixelWidth * (2.0f * camera->orthographicSize / static_cast<float>(screenHeight));
    else
        D::Error("ConstellationLine", gameObject()->name(), "has no main camera or screen to size its lines by",
                 gameObject());

    // The instantiator makes its copy in Awake, which must have run before this. Otherwise a
    // private copy is made here, so that panning does not alter the shared material.
    if (matInst) lineRendererMaterial = matInst->instantiatedMaterial();
    else if (lineRendererMaterial) lineRendererMaterial = std::make_shared<eng::Material>(*lineRendererMaterial);
    // The panner must hold the same material object as the segments, or its changes would not show
    // on them.
    if (texturePanner) texturePanner->SetPanMat(lineRendererMaterial);

    const std::size_t count = points.size();
    // Past this point count - 1 cannot wrap around. Four points give three segments, or four when
    // looping.
    if (count == 0) return;
    for (std::size_t i = 0; i + 1 < count; ++i) CreateNewLineSegment(points[i].get(), points[i + 1].get());
    if (loop) CreateNewLineSegment(points[count - 1].get(), points[0].get());
}

eng::LineRenderer* ConstellationLine::CreateNewLineSegment(eng::Transform* pointA, eng::Transform* pointB) {
    if (!pointA || !pointB) {
        D::Error("ConstellationLine", gameObject()->name(), "has a missing point; that segment is left out",
                 gameObject());
        return nullptr;
    }
    eng::GameObject* segment = eng::GameObject::Create("LineSegment");
    // Sharing this object's parent and sitting at its origin lets local positions of points under
    // that same parent serve as line positions.
    segment->transform()->SetParent(transform()->parent(), false);
    segment->transform()->SetLocalPosition(eng::Vector3(0.0f));
    auto* line = segment->AddComponent<eng::LineRenderer>();
    line->SetWidth(lineRendererWidth, lineRendererWidth);
    line->SetSharedMaterial(lineRendererMaterial);
    line->useWorldSpace = useWorldSpace;
    if (useWorldSpace) {
        line->SetPositions({pointA->position(), pointB->position()});
        auto* ends = segment->AddComponent<LineSegment>();
        ends->lineRenderer = line;
        ends->point1 = pointA;
        ends->point2 = pointB;
    } else {
        // Read once: no LineSegment is added, so later moves of the points within their parent do
        // not reach the line.
        line->SetPositions({pointA->localPosition(), pointB->localPosition()});
    }
    return line;
}

ENG_REGISTER_TYPE(ConstellationLine);
