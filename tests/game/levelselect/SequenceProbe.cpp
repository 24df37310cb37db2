/*
 * Supplies action steps that call a probe component by name, so a test can count a sequence's runs
 * or make a step throw. CountingSequence puts sequence and probe on one object, and its single
 * step names that object as target.
 */
#include "SequenceProbe.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"

// These target names must match the method strings given to ProbeStep.
void SequenceProbe::Reflect(eng::TypeBuilder<SequenceProbe>& t) {
    t.Base<eng::Behaviour>().Target("Mark", &SequenceProbe::Mark).Target("Throw", &SequenceProbe::Throw);
}

void SequenceProbe::Throw() { throw std::runtime_error("probe failed"); }

ENG_REGISTER_TYPE(SequenceProbe);

TriggerAction ProbeStep(eng::GameObject* target, const std::string& method) {
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = target;
    step.componentType = "SequenceProbe";
    step.methodName = method;
    return step;
}

Counted CountingSequence(const std::string& name) {
    eng::GameObject* go = eng::GameObject::Create(name);
    Counted c{go->AddComponent<TriggerableActionSequence>(), go->AddComponent<SequenceProbe>()};
    c.sequence->actions.actions.push_back(ProbeStep(go, "Mark"));
    return c;
}
