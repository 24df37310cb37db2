/*
 * Gives the sequence tests plain methods and routines to bind by name, which leave a trace of the
 * frame they ran on. Reflect publishes the methods as targets under their own names, and Note
 * appends to the one list that Log returns, so entries of different objects stand in call order.
 * That list lasts as long as the process, so a test must clear it before comparing.
 */
#include "ActionProbe.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/actions/TriggerableActionSequence.h"

std::vector<std::string>& ActionProbe::Log() {
    static std::vector<std::string> log;
    return log;
}

void ActionProbe::Note(const std::string& what) { Log().push_back(what + "@" + std::to_string(eng::Time::frameCount())); }

void ActionProbe::Reflect(eng::TypeBuilder<ActionProbe>& t) {
    t.Base<eng::Behaviour>()
        .Target("Mark", &ActionProbe::Mark)
        .Target("WaitTwoFrames", &ActionProbe::WaitTwoFrames)
        .Target("AThenASecondThenB", &ActionProbe::AThenASecondThenB)
        .Target("OnlyNested", &ActionProbe::OnlyNested)
        .Target("NestedRestore", &ActionProbe::NestedRestore)
        .Target("DestroyMe", &ActionProbe::DestroyMe);
}

void DerivedProbe::Reflect(eng::TypeBuilder<DerivedProbe>& t) { t.Base<ActionProbe>(); }

void ActionProbe::Mark() { Note(objectName()); }

eng::Routine ActionProbe::WaitTwoFrames() {
    Note(objectName() + ":start");
    co_yield eng::NextFrame{};
    co_yield eng::NextFrame{};
    Note(objectName() + ":end");
}

eng::Routine ActionProbe::AThenASecondThenB() {
    Note("A");
    co_yield eng::Seconds{1.0f};
    Note("B");
}

eng::Routine ActionProbe::OnlyNested() {
    // The name goes in as a parameter because a coroutine keeps its parameters in its own frame; a
    // capture would stay in the closure object and tie the routine to that object's lifetime.
    co_yield [](std::string name) -> eng::Routine {
        Note(name + ":inner");
        co_return;
    }(objectName());
}

void ActionProbe::NestedRestore() {
    eng::GameObject* other = eng::GameObject::Find("NestedSequence");
    auto* sequence = other ? other->GetComponent<TriggerableActionSequence>() : nullptr;
    if (!sequence) return;
    TriggerAction::FastForwardScope restore;
    sequence->TriggerActions();
}

void ActionProbe::DestroyMe() { eng::DestroyImmediate(gameObject()); }

ENG_REGISTER_TYPE(ActionProbe);
ENG_REGISTER_TYPE(DerivedProbe);
