#pragma once
// A sequence step that counts its runs (or throws), and a sequence made of it.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }
class TriggerableActionSequence;

class SequenceProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SequenceProbe>& t);
    void Mark() { ++runs; }
    void Throw();
    int runs = 0;
};

// `method` of a probe on `target`, as one action step.
TriggerAction ProbeStep(eng::GameObject* target, const std::string& method);

struct Counted {
    TriggerableActionSequence* sequence = nullptr;
    SequenceProbe* probe = nullptr;
    int runs() const { return probe->runs; }
};

// A new object named `name` with a sequence that marks its probe once per run.
Counted CountingSequence(const std::string& name);
