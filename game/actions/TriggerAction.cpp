/*
 * Carries out one step of an action sequence as a routine chosen by the step's type, and holds the
 * shared fast-forward count that those routines consult. Kinds that call a component method bind
 * it by name on their first run and reuse the binding while that component lives. A step that
 * cannot run reports it and ends, and the flag it sets is how the caller learns to stop. Under
 * fast-forward, clips jump to their end pose, waits and sounds are skipped, and a bound routine
 * gets only its first step.
 */
#include "game/actions/TriggerAction.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"
#include "game/actions/RealTimeAnimation.h"
#include "game/actions/RoutineRelay.h"
#include "game/camera/CameraShaker.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

// Level data spells the kinds with these strings, so changing one breaks the records that use it.
ENG_REGISTER_ENUM(TriggerAction::Type, {{"TriggerableAction", TriggerAction::Type::TriggerableAction},
                                        {"Animation", TriggerAction::Type::Animation},
                                        {"Wait", TriggerAction::Type::Wait},
                                        {"SendSceneEvent", TriggerAction::Type::SendSceneEvent},
                                        {"SingletonAction", TriggerAction::Type::SingletonAction},
                                        {"PlaySound", TriggerAction::Type::PlaySound},
                                        {"RealTimeAnimation", TriggerAction::Type::RealTimeAnimation}});

ENG_REGISTER_ENUM(TriggerAction::OrientationBehaviour,
                  {{"ExecuteInBoth", TriggerAction::OrientationBehaviour::ExecuteInBoth},
                   {"ExecuteInLandscape", TriggerAction::OrientationBehaviour::ExecuteInLandscape},
                   {"ExecuteInPortrait", TriggerAction::OrientationBehaviour::ExecuteInPortrait}});

namespace {

// Fast-forward is a count, so one clear may not end it: at a count of 2 this loop runs twice.
const eng::ResetRegistration s_reset(100, [] {
    while (TriggerAction::FastForward()) TriggerAction::SetFastForward(false);
});

// The camera shaker sits below the actions and asks through this hook.
const bool s_shakerHook = (CameraShaker::isFastForwarding() = [] { return TriggerAction::FastForward(); }, true);

// An empty string counts as blank too, because the search then finds nothing.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

std::string NameOf(const eng::Ref<eng::GameObject>& object) { return object ? object->name() : "Null"; }

} // namespace

void TriggerAction::Reflect(eng::TypeBuilder<TriggerAction>& t) {
    t.Field("type", &TriggerAction::type)
        .Field("target", &TriggerAction::target)
        .Field("componentType", &TriggerAction::componentType)
        .Field("methodName", &TriggerAction::methodName)
        .Field("animationClip", &TriggerAction::animationClip)
        .Field("waitUntilComplete", &TriggerAction::waitUntilComplete)
        .Field("waitTime", &TriggerAction::waitTime)
        .Field("sceneEvent", &TriggerAction::sceneEvent)
        .Field("singletonName", &TriggerAction::singletonName)
        .Field("soundEventName", &TriggerAction::soundEventName)
        .Field("orientationBehaviour", &TriggerAction::orientationBehaviour)
        .Field("_debugMe", &TriggerAction::_debugMe);
}

// Nested restores take the count 0, 1, 2, 1, 0, so the flag stays set after the inner one ends. A
// clear at 0 is ignored; a count of -1 would swallow the next set.
void TriggerAction::SetFastForward(bool on) {
    if (on) ++_FastForward;
    else if (_FastForward > 0) --_FastForward;
}

// ---- binding ------------------------------------------------------------------------

bool TriggerAction::CreateDelegate() { return Bind(nullptr); }

// Drops the old binding first, so a failure leaves `action` empty. The first live component that
// is, or derives from, componentType is taken. The method is looked up on the named type, not on
// the component's own, so a target that only a derived class registers is not found through its
// base's name.
bool TriggerAction::Bind(std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    action = nullptr;
    _boundComponent = nullptr;
    if (!target) return fail("it has no target");
    const eng::TypeInfo* type = eng::TypeRegistry::Find(componentType);
    if (!type || !type->isComponent) return fail("there is no component type named \"" + componentType + "\"");
    eng::Component* component = nullptr;
    for (const auto& c : target->components()) {
        if (c->IsDestroyed()) continue;
        const eng::TypeInfo* info = c->typeInfo();
        if (info && info->IsA(*type)) {
            component = c.get();
            break;
        }
    }
    if (!component) return fail("'" + target->name() + "' has no " + componentType + " component");
    const eng::TargetInfo* method = type->FindTarget(methodName);
    if (!method) return fail(componentType + " has no action target named \"" + methodName + "\"");

    eng::Ref<eng::Component> bound(component);
    _boundComponent = bound;
    // Holds a Ref, not a raw pointer, so calling it after the component is destroyed gives no
    // routine instead of a call on a dead object.
    action = [bound, method]() -> std::optional<eng::Routine> {
        if (!bound) return std::nullopt;
        return method->invoke(bound.get());
    };
    _isInitialised = true;
    return true;
}

// ---- running --------------------------------------------------------------------------

eng::Routine TriggerAction::RunAction(bool* cannotRun) {
    // The routines write through this pointer while they are being stepped, so the bool must
    // outlive them.
    if (cannotRun) *cannotRun = false;
    switch (type) {
    case Type::TriggerableAction:
    case Type::SingletonAction: return RunBoundAction(cannotRun);
    case Type::Animation: return RunAnimation(cannotRun);
    case Type::Wait: return RunWait();
    case Type::SendSceneEvent: return RunSendSceneEvent(cannotRun);
    case Type::PlaySound: return RunPlaySound();
    case Type::RealTimeAnimation: return RunRealTimeAnimation(cannotRun);
    }
    // Reached only when `type` holds a value outside the enum; such a step does nothing and logs
    // nothing.
    return eng::EmptyRoutine();
}

eng::Routine TriggerAction::RunBoundAction(bool* cannotRun) {
    if (!_isInitialised) {
        // The singleton is looked up only while unbound and overwrites `target`, which Bind then
        // searches. If either fails, _isInitialised stays false and the next run tries again.
        if (type == Type::SingletonAction) {
            GameScene* root = GameScene::instance();
            eng::GameObject* singleton = root ? root->GetSingleton(singletonName) : nullptr;
            if (!singleton) {
                ReportCannotRun("there is no scene singleton named \"" + singletonName + "\"", cannotRun);
                co_return;
            }
            target = singleton;
        }
        std::string why;
        if (!Bind(&why)) {
            ReportCannotRun(why, cannotRun);
            co_return;
        }
    }
    // A target that went away since the binding is bound again next run.
    eng::Ref<eng::Component> component = _boundComponent;
    // Clearing the flag is what makes the next run bind afresh. For a singleton step that includes
    // a new lookup by name, so a replacement object can be picked up.
    if (!component) {
        _isInitialised = false;
        ReportCannotRun("its component no longer exists", cannotRun);
        co_return;
    }
    std::optional<eng::Routine> routine = action();
    // The first step is taken even when nothing will wait: with waitUntilComplete false, a routine
    // that yields twice runs only its code before the first yield. A target that must finish
    // unattended has to start its own routine, as TriggerActions does.
    if (!routine || !routine->Step()) co_return; // returned nothing, or ended in its first step
    if (!waitUntilComplete || FastForward()) co_return; // the rest of the target routine is dropped
    // The routine has already yielded once, so that yield is relayed before it is stepped again.
    do {
        GAME_RELAY_YIELD(*routine);
        // A target destroyed while its routine waits ends the step.
        if (!component) co_return;
    } while (routine->Step());
}

std::string TriggerAction::ClipName() const { return animationClip ? animationClip->name : std::string(); }

eng::Routine TriggerAction::RunAnimation(bool* cannotRun) {
    eng::Animation* animation = target ? target->GetComponent<eng::Animation>() : nullptr;
    const std::string clip = ClipName();
    // Checking the state here is what lets the fast-forward branch use GetState's result without a
    // test.
    if (!animation || clip.empty() || !animation->GetState(clip)) {
        ReportCannotRun(!animation     ? "its target has no Animation"
                        : clip.empty() ? "it names no clip"
                                       : "its target's Animation has no clip of that name",
                        cannotRun);
        co_return;
    }
    eng::Ref<eng::Animation> playing(animation);
    animation->Play(clip);
    if (FastForward()) {
        // Normalised time 1 is the end of the clip whatever its length; Sample applies that pose
        // now instead of waiting for the animation's own update.
        animation->GetState(clip)->SetNormalizedTime(1.0f);
        animation->Sample();
        co_yield eng::NextFrame{};
        co_return;
    }
    if (!waitUntilComplete) co_return;
    while (playing && playing->isPlaying()) co_yield eng::NextFrame{};
}

// Only a missing RealTimeAnimation component stops the sequence. Without a clip or an Animation,
// Play returns early and leaves isPlaying as it was, so the wait below ends at once unless an
// earlier clip is still running.
eng::Routine TriggerAction::RunRealTimeAnimation(bool* cannotRun) {
    ::RealTimeAnimation* realTime = target ? target->GetComponent<::RealTimeAnimation>() : nullptr;
    if (!realTime) {
        ReportCannotRun("its target has no RealTimeAnimation", cannotRun);
        co_return;
    }
    eng::Ref<::RealTimeAnimation> playing(realTime);
    // Must precede Play, which reads the clip from the component; this replaces any clip set there
    // before.
    realTime->animationClip = animationClip;
    realTime->Play();
    if (FastForward()) {
        // The end pose at once; the real-time animation itself stays started.
        const std::string clip = ClipName();
        if (auto* animation = target->GetComponent<eng::Animation>()) {
            if (auto* state = animation->GetState(clip)) state->SetNormalizedTime(1.0f);
            animation->Sample();
        }
        co_yield eng::NextFrame{};
        co_return;
    }
    if (!waitUntilComplete) co_return;
    while (playing && playing->isPlaying()) co_yield eng::NextFrame{};
}

eng::Routine TriggerAction::RunSendSceneEvent(bool* cannotRun) {
    GameScene* root = GameScene::instance();
    SceneEventHandler* handler = root ? root->GetEventHandler(sceneEvent) : nullptr;
    if (!handler) {
        ReportCannotRun(root ? "the scene root has no such event" : "there is no scene root", cannotRun);
        co_return;
    }
    handler->Send();
    // The handlers may have ended this sequence's owner: nothing of this step is read from here on.
    if (!FastForward()) co_yield eng::NextFrame{};
}

eng::Routine TriggerAction::RunWait() {
    // Tested only before the wait begins: turning fast-forward on later does not shorten a wait
    // already yielded.
    if (FastForward()) co_return;
    co_yield eng::Seconds{waitTime};
}

eng::Routine TriggerAction::RunPlaySound() {
    // A missing audio manager or a blank name is not an error here, so the sequence carries on.
    // Fast-forward posts nothing, or a restored sequence would play its sounds all at once.
    if (FastForward() || !eng::AudioEvents::HasAudioManager() || IsBlank(soundEventName)) co_return;
    GameScene* root = GameScene::instance();
    eng::AudioEvents::Post(soundEventName, eng::AudioAction::Play, root ? root->gameObject() : nullptr);
}

// Only logs and sets the flag; the calling routine still has to return by itself.
void TriggerAction::ReportCannotRun(const std::string& why, bool* cannotRun) const {
    if (cannotRun) *cannotRun = true;
    const std::string text = "TriggerAction: cannot run " + ToString() + ": " + why + "; the sequence stops here";
    if (target) D::Error(text, target);
    else D::Error(text);
}

// ---- checks and text ----------------------------------------------------------------

void TriggerAction::SanityCheck(int idx, const eng::Object* owner) const {
    // Other kinds are left out: a SingletonAction has no target until its first run, and the clip
    // kinds report a missing one when they run.
    if (type != Type::TriggerableAction || target) return;
    std::string ownerText = owner ? DLogText::ObjectText(*owner) : "Null";
    D::Error("Missing target for action " + std::to_string(idx) + " in " + ownerText, owner);
}

// Used in error messages, so it must work on incomplete steps: a call to Change without a target
// reads "[TriggerAction Run Change on Null]".
std::string TriggerAction::ToString() const {
    switch (type) {
    case Type::TriggerableAction: return "[TriggerAction Run " + methodName + " on " + NameOf(target) + "]";
    case Type::Animation: return "[TriggerAction Play " + ClipName() + " on " + NameOf(target) + "]";
    case Type::Wait: {
        std::string seconds;
        DLogText::AppendFloat(seconds, waitTime, true);
        return "[TriggerAction Wait " + seconds + "]";
    }
    case Type::SendSceneEvent: return "[TriggerAction Send Scene Event " + eng::EnumName(sceneEvent) + "]";
    case Type::SingletonAction: return "[TriggerAction SingletonAction " + methodName + " on " + singletonName + "]";
    case Type::PlaySound: return "[TriggerAction Play Sound " + soundEventName + "]";
    case Type::RealTimeAnimation:
        return "[TriggerAction RealTimeAnimation play " + ClipName() + " on " + NameOf(target) + "]";
    }
    return "[TriggerAction]";
}
