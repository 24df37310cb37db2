#pragma once
// One step of data-driven level behaviour. A step plays a clip, waits, sends
// a scene event, posts an audio event, plays a clip in real time, or calls
// an action target: a public parameterless method of a component, bound at
// run time by the component's type name and the method's name through the
// type registry (base classes searched).
//
// Level data gives a step as a record:
//   {"type": "TriggerableAction", "target": {"ref": 3}, "componentType": "LayerChanger",
//    "methodName": "Change", "waitUntilComplete": true}
// with the other fields as needed: "animationClip" ({"asset": name}),
// "waitTime", "sceneEvent", "singletonName", "soundEventName",
// "orientationBehaviour".
//
// While TriggerAction::FastForward() is set, every step reaches its end
// state at once: a whole sequence completes inside the call that starts it.
#include <functional>
#include <optional>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/scene/SceneEvent.h"

namespace eng {
template <class T> class TypeBuilder;
struct TargetInfo;
} // namespace eng

class TriggerAction {
public:
    enum class Type {
        TriggerableAction = 0,
        Animation = 1,
        Wait = 2,
        SendSceneEvent = 3,
        SingletonAction = 4,
        PlaySound = 5,
        RealTimeAnimation = 6,
    };
    enum class OrientationBehaviour { ExecuteInBoth = 0, ExecuteInLandscape = 1, ExecuteInPortrait = 2 };

    static void Reflect(eng::TypeBuilder<TriggerAction>& t);

    // ---- fast-forward ----
    // Whether a restore is fast-forwarding the level.
    static bool FastForward() { return _FastForward > 0; }
    // Setting it begins one fast-forward and clearing it ends one: the flag
    // stays set until every restore that set it has cleared it, so a restore
    // nested in another does not end the outer one early.
    static void SetFastForward(bool on);
    // Fast-forward for the life of the scope.
    class FastForwardScope {
    public:
        FastForwardScope() { SetFastForward(true); }
        ~FastForwardScope() { SetFastForward(false); }
        FastForwardScope(const FastForwardScope&) = delete;
        FastForwardScope& operator=(const FastForwardScope&) = delete;
    };

    // ---- level data ----
    Type type = Type::TriggerableAction;
    // Carries the component, clip animation or real-time animation (kinds 0,
    // 1, 6); filled in from the scene singleton for kind 4.
    eng::Ref<eng::GameObject> target;
    std::string componentType;
    std::string methodName;
    eng::Asset<eng::AnimationClip> animationClip; // played by its name
    bool waitUntilComplete = true;
    float waitTime = 0;
    SceneEvent sceneEvent = SceneEvent::ReachedExit;
    std::string singletonName;
    std::string soundEventName;
    OrientationBehaviour orientationBehaviour = OrientationBehaviour::ExecuteInBoth;
    // Tracing flag, copied from the sequence before each run.
    bool _debugMe = false;

    bool debugMe() const { return _debugMe; }
    void SetDebugMe(bool value) { _debugMe = value; }

    // The binding, made on the step's first run (not stored). Answers the
    // target's routine, or none for a target that returns nothing.
    std::function<std::optional<eng::Routine>()> action;
    bool isInitialised() const { return _isInitialised; }

    // A new routine that runs this step once. A step that cannot run (its
    // binding fails, or its target lacks the clip animation, clip or event it
    // names) logs why with its text form and ends in its first step, setting
    // *cannotRun when given: the sequence running it stops there.
    eng::Routine RunAction(bool* cannotRun = nullptr);
    // Binds `action` to componentType.methodName on the first matching
    // component of `target`; false (and `action` empty) when it cannot.
    bool CreateDelegate();
    // For a TriggerableAction step without a target, logs which step of which owner it is.
    void SanityCheck(int idx, const eng::Object* owner) const;

    std::string ToString() const;

private:
    // CreateDelegate, with the reason it failed.
    bool Bind(std::string* why);
    eng::Routine RunBoundAction(bool* cannotRun);
    eng::Routine RunAnimation(bool* cannotRun);
    eng::Routine RunRealTimeAnimation(bool* cannotRun);
    eng::Routine RunWait();
    eng::Routine RunSendSceneEvent(bool* cannotRun);
    eng::Routine RunPlaySound();
    std::string ClipName() const;
    // Logs why the step cannot run and marks it so for the sequence.
    void ReportCannotRun(const std::string& why, bool* cannotRun) const;

    eng::Ref<eng::Component> _boundComponent;
    bool _isInitialised = false;

    static inline int _FastForward = 0; // restores under way
};
