#pragma once
// Drives followers' local scales with a scale changer's curve, each delayed
// by its distance from the changer's target; one navigation reconfiguration.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/movers/NavBracket.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class AutoScaleChanger;

class AutoScaleChangerStaggered : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AutoScaleChangerStaggered>& t);

    eng::Ref<AutoScaleChanger> scaleChanger;
    std::vector<eng::Ref<eng::Transform>> followers;
    float delay = 0.2f;
    std::vector<float> _startTimes;
    std::vector<float> _diffs;
    bool autoInitialise = true;
    bool snapping = false;
    bool reverting = false;
    bool pending = false;

    void StartScale();
    bool navOpen() const { return _nav.isOpen(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _nav.Close(); }

private:
    NavBracket _nav;
};
