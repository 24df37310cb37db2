#pragma once
// An ordered list of steps run as one routine. Steps that do not wait run in
// the same frame as the step before them; under TriggerAction::FastForward()
// every step is stepped exactly once and the whole sequence completes inside
// the call that starts it. A step that cannot run (a binding that fails, a
// clip its target lacks) ends the run there; the next run tries it again. A
// sequence keeps no state between runs: each DoSequence walks the list
// afresh, and runs may overlap.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/actions/TriggerAction.h"

namespace eng { template <class T> class TypeBuilder; }

class ActionSequence {
public:
    static void Reflect(eng::TypeBuilder<ActionSequence>& t);

    std::vector<TriggerAction> actions;
    // Tracing only.
    bool debugMe = false;

    int actionCount() const { return static_cast<int>(actions.size()); }

    // A new routine that runs the steps in order. It ends early when this
    // sequence is destroyed or assigned anew while it runs.
    eng::Routine DoSequence();
    // SanityCheck of every step, index from 0.
    void SanityCheck(const eng::Object* owner) const;

private:
    // Tells running sequences that their step list is gone: a copy gets a
    // token of its own, an assignment or destruction ends the runs of the old list.
    class RunToken {
    public:
        RunToken() : _alive(std::make_shared<bool>(true)) {}
        RunToken(const RunToken&) : RunToken() {}
        RunToken& operator=(const RunToken&) {
            Renew();
            return *this;
        }
        ~RunToken() { *_alive = false; }
        std::shared_ptr<const bool> get() const { return _alive; }

    private:
        void Renew() {
            *_alive = false;
            _alive = std::make_shared<bool>(true);
        }
        std::shared_ptr<bool> _alive;
    };
    RunToken _runs;
};
