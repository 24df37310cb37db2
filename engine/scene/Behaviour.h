#pragma once
// Behaviour: a component with a lifecycle (awake, on-enable, start, the
// per-frame calls, on-disable, on-destroy) and routines.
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
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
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
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;   // OnEnable ran and OnDisable has not
    bool _runnable = false;        // started and active and enabled: gets per-frame calls
    bool _pendingStart = false;
    int _slot = -1;                // index in the world's behaviour list
};

} // namespace eng
