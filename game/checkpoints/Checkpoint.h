#pragma once
// A point of a level that the level can resume from. Its startup actions put
// the level's pieces in the state they had when the player reached it; they
// run under fast-forward, at most once per scene. The object's position and
// rotation are where the heroine stands when the level resumes here.
//
// Object names of checkpoints (and of strands) are parts of the stored
// progress string, so they must hold neither ':' nor '='.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/levels/ITimedCheckpoint.h"

namespace eng { template <class T> class TypeBuilder; }

class Checkpoint : public eng::Behaviour, public ITimedCheckpoint {
public:
    static void Reflect(eng::TypeBuilder<Checkpoint>& t);

    // Authoring data; nothing reads it at run time.
    std::vector<eng::Ref<Checkpoint>> priorCheckpoints;
    ActionSequence startupActions;
    // Where the camera looks when the level starts here. Required.
    eng::Ref<CameraLookAtPoint> startupLookAtPoint;
    // Whether the level's intro sequence plays when the level starts here.
    bool showLevelIntroSequence = true;

    static inline const std::string s_iconTexture = "GizmoCheckpoint";

    // Runs the startup actions under fast-forward, once; marks the checkpoint reached.
    void Trigger();
    void FastForwardToHere() { Trigger(); }
    // Action target where the player passes the checkpoint: the first time,
    // marks it reached and stores the progress (under fast-forward it only
    // marks it reached).
    void NotifyPassedCheckpoint();

    bool IsReached() const { return _isReached; }
    bool triggered() const { return _triggered; }
    float triggerTime() const override { return _triggerTime; }
    void SetTriggerTime(float value) override { _triggerTime = value; }
    std::string timingName() const override;

    void Awake() override;

private:
    bool _triggered = false;
    bool _isReached = false;
    float _triggerTime = 0;
};
