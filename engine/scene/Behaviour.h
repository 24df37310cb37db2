#pragma once
// Behaviour: a component with a lifecycle (awake, on-enable, start, the
// per-frame calls, on-disable, on-destroy) and routines.
#include <type_traits>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions take the behaviour off that phase's list: a type that
    // does not override a per-frame call costs nothing after its first frame.
    virtual void FixedUpdate() { LeavePhase(0); }
    virtual void Update() { LeavePhase(1); }
    virtual void LateUpdate() { LeavePhase(2); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a routine owned by this behaviour: its first step runs inside the
    // call. Fails (logged, empty handle) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool awoken() const { return _awoken; }
    bool started() const { return _started; }


private:
    friend class World;
    friend class GameObject;
    friend struct BuiltinReflect;
    void LeavePhase(int phase);
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;   // OnEnable ran and OnDisable has not
    bool _runnable = false;        // started and active and enabled: gets per-frame calls
    bool _pendingStart = false;
    int _slot = -1;                // index in the world's behaviour list
    int _phaseSlots[3] = {-1, -1, -1}; // indices in the world's fixed, update and late lists
};

} // namespace eng
