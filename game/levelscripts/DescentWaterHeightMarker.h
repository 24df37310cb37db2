#pragma once
// A height the descent's water is told to stay below, chosen by level data.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class DescentLevelLogic;

class DescentWaterHeightMarker : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DescentWaterHeightMarker>& t);

    eng::Ref<DescentLevelLogic> descentLevelLogic;
    float easeTime = 1.0f; // seconds the water takes to sink to its new height

    // ---- action target ----
    void UseMe();
};
