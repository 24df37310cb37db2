#pragma once
// The samples of a drag over its last 0.2 s, turned on release into a
// momentum that then decays linearly. Owners choose what a sample's point
// holds (an angle in x, a local position, a pan position).
#include <vector>

#include "engine/math/Math.h"

namespace eng { template <class T> class TypeBuilder; }

class DragHistory {
public:
    struct Datum {
        static void Reflect(eng::TypeBuilder<Datum>& t);
        float time = 0.0f;
        eng::Vector3 point{0.0f};
    };

    static void Reflect(eng::TypeBuilder<DragHistory>& t);

    DragHistory() = default;
    DragHistory(float decayRate, float decayRefSpeed) : decayRate(decayRate), decayRefSpeed(decayRefSpeed) {}

    // Units per second per second by which the momentum's length falls.
    float decayRate = 3.0f;
    // The decay rate a release installs.
    float decayRefSpeed = 80.0f;
    bool debugMe = false;

    // Appends a sample and drops those more than the window older than it.
    void AddDatum(float time, eng::Vector3 point);
    // With samples present this is the release: the momentum of the window
    // is computed and the samples dropped. Without, the momentum decays by
    // decayRate * timestep, never reversing.
    void DecayMomentum(float timestep);
    void ClearMomentum();

    eng::Vector3 momentum() const { return _momentum; }
    const std::vector<Datum>& history() const { return _history; }

private:
    std::vector<Datum> _history;
    // The sample window, also the divisor of the momentum.
    float _historyDuration = 0.2f;
    eng::Vector3 _momentum{0.0f};
};
