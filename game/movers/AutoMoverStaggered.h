#pragma once
// Drives followers along their master mover's path, each one delayed by its
// distance from the master (delay seconds per unit); in reverse the farthest
// starts first. The whole set is one navigation reconfiguration.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/movers/NavBracket.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class AutoMover;
class StaggeredMoverCustomAudio;

class AutoMoverStaggered : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AutoMoverStaggered>& t);

    eng::Ref<AutoMover> mover;
    std::vector<eng::Ref<eng::Transform>> followers;
    float delay = 0.2f;
    std::vector<float> _startTimes;
    std::vector<eng::Vector3> _diffs;
    std::vector<bool> _hasStartedMoving;
    std::vector<bool> _hasFinishedMoving;
    bool snapping = false;
    bool reverting = false;
    bool pending = false;
    bool reconfiguresNav = true;
    bool applyStartPositionToMaster = false;
    bool playCustomShotOnStart = false;
    bool playCustomShotOnEnd = false;
    bool muteAudio = false;
    eng::Ref<StaggeredMoverCustomAudio> _customMoverAudio;

    void StartMove();
    void StartReverseMove();
    bool navOpen() const { return _nav.isOpen(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _nav.Close(); }

private:
    void Begin();
    void PlayNote();

    std::vector<bool> _done;
    NavBracket _nav;
};
