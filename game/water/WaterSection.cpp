/*
 * Each frame Update asks hasInFlow whether water reaches the section, moves fillAmount towards 1
 * or 0 and hands the new value to the looping sound and the materials. Sections are tied by their
 * parent links alone: a child reads its ancestors' switches and fill and writes nothing to them.
 * Where a parent feeds by threshold, the child sees that parent's fill as it stands at that
 * moment, so the order in which sections update can shift the start of its flow by a frame.
 */
#include "game/water/WaterSection.h"

#include <algorithm>

#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/audio/AudioStops.h"
#include "game/core/D.h"
#include "game/fx/MaterialInstantiator.h"

namespace {

// No level stacks sections this deep; a longer walk is a chain that loops.
constexpr int kMaxChainDepth = 64;

} // namespace

void WaterSection::Reflect(eng::TypeBuilder<WaterSection>& t) {
    t.Base<eng::Behaviour>()
        .Field("fillSpeed", &WaterSection::fillSpeed)
        .Field("unFillSpeed", &WaterSection::unFillSpeed)
        .Field("isEnabled", &WaterSection::isEnabled)
        .Field("fillAmount", &WaterSection::fillAmount)
        .Field("parentWaterSection", &WaterSection::parentWaterSection)
        .Field("materialInstantiators", &WaterSection::materialInstantiators)
        .Field("muteAudio", &WaterSection::muteAudio)
        .Field("audioAmplitude", &WaterSection::audioAmplitude)
        .Field("fillChildrenAfterTheshold", &WaterSection::fillChildrenAfterTheshold)
        .Target("StartFlow", &WaterSection::StartFlow)
        .Target("StopFlow", &WaterSection::StopFlow)
        .Target("DiscardParent", &WaterSection::DiscardParent)
        .Target("MuteAudio", &WaterSection::MuteAudio)
        .Target("UnmuteAudio", &WaterSection::UnmuteAudio);
}

// The flag alone would just keep Update from starting the loop again; a loop already playing has
// to be stopped here.
void WaterSection::MuteAudio() {
    muteAudio = true;
    AudioStops::Stop(waterLoopEvent, gameObject());
}

bool WaterSection::hasInFlow() const {
    const WaterSection* section = this;
    // The walk ends at the first threshold parent and does not look at that parent's own switch: a
    // tank at 0.6 still feeds its children after its supply is off, until it drains to 0.5.
    for (int depth = 0; const WaterSection* parent = section->parentWaterSection.get(); ++depth) {
        if (depth == kMaxChainDepth) {
            // Update comes through here every frame, so without the flag a looping chain would log
            // an error each time.
            if (!_reportedLoop)
                D::Error("WaterSection", gameObject()->name(), "has a chain of parents that loops; it gets no water",
                         gameObject());
            _reportedLoop = true;
            return false;
        }
        if (!section->isEnabled) return false;
        section = parent;
        if (section->fillChildrenAfterTheshold) return section->fillAmount > 0.5f;
    }
    return section->isEnabled;
}

bool WaterSection::SuppliesChildren() const {
    return fillChildrenAfterTheshold ? fillAmount > 0.5f : hasInFlow();
}

void WaterSection::Update() {
    const float dt = eng::Time::deltaTime();
    const bool inflow = hasInFlow();
    // The clamp catches a step larger than what is left: at 0.05 full, a 0.02 s frame at speed 8
    // drains 0.16 and lands on 0, not -0.11.
    if (!inflow && fillAmount > 0.0f) fillAmount = std::max(0.0f, fillAmount - dt * unFillSpeed);
    else if (inflow && fillAmount < 1.0f) fillAmount = std::min(1.0f, fillAmount + dt * fillSpeed);

    if (!muteAudio && eng::AudioEvents::HasAudioManager()) {
        // IsActive keeps the loop from being posted anew each frame. The parameter below is set
        // even with the supply off, so the sound follows the draining water.
        if (isEnabled && !eng::AudioEvents::IsActive(waterLoopEvent, gameObject()))
            eng::AudioEvents::Post(waterLoopEvent, eng::AudioAction::Play, gameObject());
        eng::SetEventParameter(waterLoopEvent, "fillAmount", fillAmount * audioAmplitude, gameObject());
    }

    for (const auto& inst : materialInstantiators)
        if (inst && inst->instantiatedMaterial()) inst->instantiatedMaterial()->SetFloat("_FillAmount", fillAmount);
}

ENG_REGISTER_TYPE(WaterSection);
