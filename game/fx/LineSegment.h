#pragma once
// Keeps the two ends of a line renderer on two objects, after every
// per-frame update.
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng { template <class T> class TypeBuilder; }

class LineSegment : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LineSegment>& t);

    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Ref<eng::Transform> point1;
    eng::Ref<eng::Transform> point2;

    void LateUpdate() override;
};
