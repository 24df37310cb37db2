#pragma once
// A volume of water that fills while water flows into it and drains while
// none does, at its two rates. Inflow comes down a chain of parent sections:
// a section gets water when it and every section above it up to the root
// are on, or, where a parent fills its children only past half, when that
// parent is more than half full. The fill feeds "_FillAmount" of the copies
// of its material instantiators and the "fillAmount" of its looping sound.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/particles/WaterHooks.h"
#include "game/audio/AudioEventNames.h"

namespace eng { template <class T> class TypeBuilder; }
class MaterialInstantiator;

class WaterSection : public eng::Behaviour, public IWaterInflow {
public:
    static void Reflect(eng::TypeBuilder<WaterSection>& t);

    static inline const std::string& waterLoopEvent = AudioEventNames::waterStreamLoop;

    float fillSpeed = 8.0f;      // fill a second
    float unFillSpeed = 8.0f;    // drain a second
    bool isEnabled = false;      // the supply is on
    float fillAmount = 0.0f;     // 0..1
    eng::Ref<WaterSection> parentWaterSection;
    std::vector<eng::Ref<MaterialInstantiator>> materialInstantiators;
    bool muteAudio = true;
    float audioAmplitude = 1.0f;
    bool fillChildrenAfterTheshold = false;

    // ---- action targets ----
    void StartFlow() { isEnabled = true; }
    void StopFlow() { isEnabled = false; }
    void DiscardParent() { parentWaterSection = nullptr; }
    void MuteAudio();
    void UnmuteAudio() { muteAudio = false; }

    bool hasInFlow() const override;
    // Whether the children of this section get water from it.
    bool SuppliesChildren() const;

    void Update() override;

private:
    mutable bool _reportedLoop = false; // a looping chain is reported once
};
