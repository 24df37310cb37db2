#pragma once
// The finale's stairs gate: the stairs slide only while both side sliders
// rest at their minimum.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AxisDragger;

class FinaleDraggersLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FinaleDraggersLogic>& t);
    eng::Ref<AxisDragger> draggerA;
    eng::Ref<AxisDragger> draggerB;
    eng::Ref<AxisDragger> stairsDragger;
    void Update() override;

private:
    bool _reportedMissing = false;
};
