/*
 * Places a platform each frame from a clock, _time, and a blend, _dropParam, that runs from 0
 * (free) to 1 (stood on). Update first moves the state and both values according to whether the
 * walker's current brush is this platform's, then computes the height from them. The clock runs
 * freely except in Dropping, where it is wound back to the low point.
 */
#include "game/props/FloatPlatform.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/character/BaseLocomotion.h"
#include "game/nav/NavBrushComponent.h"

ENG_REGISTER_ENUM(FloatPlatform::State, {{"Normal", FloatPlatform::State::Normal},
                                         {"Dropping", FloatPlatform::State::Dropping},
                                         {"Dropped", FloatPlatform::State::Dropped}});

void FloatPlatform::Reflect(eng::TypeBuilder<FloatPlatform>& t) {
    t.Base<eng::Behaviour>()
        .Field("deltaPosition", &FloatPlatform::deltaPosition)
        .Field("duration", &FloatPlatform::duration)
        .Field("startWithRandomOffset", &FloatPlatform::startWithRandomOffset)
        .Field("navBrush", &FloatPlatform::navBrush)
        .Field("character", &FloatPlatform::character)
        .Field("dropAmount", &FloatPlatform::dropAmount)
        .Field("dropBobAmount", &FloatPlatform::dropBobAmount)
        .Field("dropLerpSpeed1", &FloatPlatform::dropLerpSpeed1)
        .Field("dropLerpSpeed2", &FloatPlatform::dropLerpSpeed2)
        .Field("_state", &FloatPlatform::_state);
}

void FloatPlatform::Start() {
    _startPosition = transform()->localPosition();
    if (startWithRandomOffset) _time = eng::Random::Range(0.0f, duration);
}

void FloatPlatform::Update() {
    const float k = eng::math::Clamp01(dropLerpSpeed1);
    const BaseLocomotion* walker = character.get();
    const bool onIt = walker && navBrush && walker->currentBrush() == navBrush.get();
    if (onIt) {
        // Closes a fixed share of the gap each frame: with k at 0.1 the blend goes 0, 0.1, 0.19.
        _dropParam += (1.0f - _dropParam) * k;
        if (_state == State::Normal) {
            // Fold the time so the run to the low point never passes a crest.
            _state = State::Dropping;
            const float t = std::fmod(_time, duration);
            // The cosine is symmetric about half a period, so folding causes no jump: with
            // duration 2, a time of 1.5 becomes 0.5 at the same height.
            _time = t > duration / 2.0f ? duration - t : t;
        } else if (_state == State::Dropping) {
            _time = eng::math::MoveTowards(_time, 0.0f, dropLerpSpeed2);
            // MoveTowards lands exactly on its target, so the exact comparison holds.
            if (_time == 0.0f) _state = State::Dropped;
        }
    } else {
        _dropParam += (0.0f - _dropParam) * k;
        _state = State::Normal;
    }
    const float b = std::cos(2.0f * std::numbers::pi_v<float> * _time / duration);
    // At blend 0 this is a plain bob from -1 to 1. At blend 1, with dropBobAmount 0.2 and
    // dropAmount 0.5, it runs from -0.2 - 1.3 = -1.5 to 0.2 - 1.3 = -1.1.
    const float h = ((dropBobAmount - 1.0f) * eng::math::Clamp01(_dropParam) + 1.0f) * (-b) -
                    _dropParam * (1.0f - dropBobAmount + dropAmount);
    transform()->SetLocalPosition(_startPosition + deltaPosition * 0.5f * h);
    if (_state != State::Dropping) _time += eng::Time::deltaTime();
}

ENG_REGISTER_TYPE(FloatPlatform);
