#pragma once
// Ducks the ambience while short stings play: the listeners under this
// object name the ambience (an event with "/amb/" in its name) and the
// stings ("sting/"). When a sting starts, "Ducking" eases up to 0.7; it eases
// back to 0 once duckingCooldown seconds have passed since the last start,
// even if a sting still plays.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/ValueSmoother.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}

class AutoAmbienceMixController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AutoAmbienceMixController>& t);

    static constexpr float kDuckedLevel = 0.7f;
    float duckingCooldown = 2.5f; // seconds

    const std::string& ambienceEvent() const { return _ambienceEvent; }
    const std::vector<std::string>& stingEvents() const { return _stingEvents; }
    float ducking() const { return _smoother.smoothedValue(); }
    float duckTarget() const { return _smoother.target; }

    void Start() override;
    void Update() override;

private:
    std::string _ambienceEvent;
    std::vector<std::string> _stingEvents;
    float _startTime = 0.0f;
    bool _stingActive = false;
    ValueSmoother _smoother;
    eng::Ref<eng::GameObject> _root;
};
