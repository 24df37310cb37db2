#pragma once
// Day and night: a trigger flips the period, the heroine drops into the
// other world and the blended materials run their "_Blend" across in five
// even steps; further triggers are ignored until the change is over.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Material; template <class T> class TypeBuilder; }
class Doppelganger;

class DayNightControl : public eng::Behaviour {
public:
    enum class TimePeriod { DAY = 0, NIGHT = 1 };
    static void Reflect(eng::TypeBuilder<DayNightControl>& t);

    static constexpr int kBlendSteps = 5;
    static constexpr float kBlendStepWait = 0.05f; // seconds

    std::vector<std::shared_ptr<eng::Material>> blendMats;
    float blendProgress = 0.0f;
    bool acceptInput = true;
    TimePeriod currentTimePeriod = TimePeriod::DAY;
    float blendAmount = 0.0f;
    eng::Ref<Doppelganger> doppelganger;

    // ---- action target ----
    void Trigger();

    eng::Routine ChangeToTimePeriod(TimePeriod period);

    void Start() override;

private:
    void WriteBlend();
};
