/*
 * Lets tests see whether an action sequence ran. ProbeSequence builds a step that names a
 * component and a method as text, and the reflection data registered here is what lets that text
 * reach Mark or Throw. Mark adds to a static table keyed by object name, which CallsOf reads. The
 * table is shared by all probes, so a reset hook empties it to keep counts from leaking between
 * tests.
 */
#include "BlockProbe.h"

#include <stdexcept>

#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/nav/NavBrushComponent.h"

void BlockProbe::Reflect(eng::TypeBuilder<BlockProbe>& t) {
    t.Base<eng::Behaviour>().Target("Mark", &BlockProbe::Mark).Target("Throw", &BlockProbe::Throw);
}

std::map<std::string, int>& BlockProbe::Calls() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<std::string, int> calls;
    return calls;
}

int BlockProbe::CallsOf(const std::string& name) {
    // Looks the name up without inserting it, so asking about a probe that never ran gives 0 and
    // leaves the table unchanged.
    auto it = Calls().find(name);
    return it == Calls().end() ? 0 : it->second;
}

void BlockProbe::Mark() { ++Calls()[objectName()]; }
void BlockProbe::Throw() { throw std::runtime_error("probe failed"); }

ActionSequence ProbeSequence(const std::string& probeName, const std::string& method) {
    eng::GameObject* probe = eng::GameObject::Find(probeName);
    // An existing object of that name is reused, so several sequences for one name add to the same
    // count.
    if (!probe) {
        probe = eng::GameObject::Create(probeName);
        probe->AddComponent<BlockProbe>();
    }
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = probe;
    step.componentType = "BlockProbe";
    step.methodName = method;
    ActionSequence sequence;
    sequence.actions.push_back(step);
    return sequence;
}

ENG_REGISTER_TYPE(BlockProbe);

void StandingWalker::Reflect(eng::TypeBuilder<StandingWalker>& t) {
    t.Base<BaseLocomotion>().Field("standingOn", &StandingWalker::standingOn);
}

ENG_REGISTER_TYPE(StandingWalker);

static eng::ResetRegistration s_resetProbe(100, [] { BlockProbe::Calls().clear(); });
