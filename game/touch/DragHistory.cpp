/*
 * Keeps a short trail of timed points and turns it into a momentum. While dragging, the owner
 * calls AddDatum; the first DecayMomentum after that converts the trail and empties it, and later
 * calls shrink the result.
 */
#include "game/touch/DragHistory.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Time.h"

void DragHistory::Datum::Reflect(eng::TypeBuilder<Datum>& t) {
    t.Field("time", &Datum::time).Field("point", &Datum::point);
}

void DragHistory::Reflect(eng::TypeBuilder<DragHistory>& t) {
    t.Field("_history", &DragHistory::_history)
        .Field("_historyDuration", &DragHistory::_historyDuration)
        .Field("_momentum", &DragHistory::_momentum)
        .Field("decayRate", &DragHistory::decayRate)
        .Field("decayRefSpeed", &DragHistory::decayRefSpeed)
        .Field("debugMe", &DragHistory::debugMe);
}

void DragHistory::AddDatum(float time, eng::Vector3 point) {
    _history.push_back({time, point});
    // A sample exactly one window old stays.
    auto firstKept = std::find_if(_history.begin(), _history.end(),
                                  [&](const Datum& d) { return !(time - d.time > _historyDuration); });
    // The sample just added has age 0, so the history is not empty afterwards and DecayMomentum
    // can read its back.
    _history.erase(_history.begin(), firstKept);
}

void DragHistory::DecayMomentum(float timestep) {
    if (!_history.empty()) {
        // The finger is taken to have rested at its last point until now.
        AddDatum(eng::Time::time(), _history.back().point);
        // Moving x from 0 to 10 gives 10 / 0.2 = 50 per second, even if the samples span only 0.1
        // s.
        _momentum = _historyDuration > 0.0f ? (_history.back().point - _history.front().point) / _historyDuration
                                            : eng::Vector3(0.0f);
        _history.clear();
        float speed = glm::length(_momentum);
        // The quotient works out to decayRefSpeed, whatever the speed.
        if (speed > 0.0f) decayRate = speed / (speed / decayRefSpeed);
        return;
    }
    float speed = glm::length(_momentum);
    // Length 10 at rate 80 for 0.05 s loses 4, so the vector is scaled by 0.6.
    if (speed > 0.0f) _momentum *= std::max(speed - decayRate * timestep, 0.0f) / speed;
}

void DragHistory::ClearMomentum() {
    _momentum = eng::Vector3(0.0f);
    _history.clear();
}
