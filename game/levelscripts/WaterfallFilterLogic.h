#pragma once
// A waterfall's loop on this object: its filter follows how far the rotator
// is turned from 0 (either way alike, through the falloff curve at 0..1 for
// 0..180 degrees), and its fade eases in and out as level data asks.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/LevelAudioLayers.h"
#include "game/audio/ValueSmoother.h"

namespace eng { template <class T> class TypeBuilder; }
class AnimationCurveDefinition;
class Rotatable;

class WaterfallFilterLogic : public eng::Behaviour, public IWaterfallAudio {
public:
    static void Reflect(eng::TypeBuilder<WaterfallFilterLogic>& t);

    static constexpr const char* kFilterParameter = "WaterfallFilter";
    static constexpr const char* kFadeParameter = "WaterfallFade";

    eng::Ref<Rotatable> rotatable;
    std::string waterfallEvent;
    float fadeInTime = 1.0f, fadeOutTime = 1.0f; // seconds
    eng::Ref<AnimationCurveDefinition> falloffCurve;

    // ---- action targets ----
    void StartWaterfallAudio();
    void StartWaterfallAudioFast();
    void EndWaterfallAudio() { _smoother.target = 0.0f; }
    void KillWaterfallAudio() override;

    const ValueSmoother& smoother() const { return _smoother; }

    void Start() override;
    void Update() override;

private:
    ValueSmoother _smoother;
};
