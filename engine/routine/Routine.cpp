/*
 * Resumes a coroutine one yield at a time and carries its exceptions out to the caller of Step.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

namespace eng {

namespace {
const Routine::Yield kNothing{};
}

bool Routine::Step() {
    if (!_h || _h.done()) return false;
    _h.resume();
    auto& p = _h.promise();
    if (p.error) {
        // Cleared before the rethrow so that it is thrown once; later calls find the body done.
        auto e = p.error;
        p.error = nullptr;
        std::rethrow_exception(e);
    }
    return !_h.done();
}

bool Routine::Done() const { return !_h || _h.done(); }

const Routine::Yield& Routine::Current() const { return _h ? _h.promise().current : kNothing; }

Routine EmptyRoutine() { co_return; }

bool RoutineHandle::IsDone() const { return !_state || _state->done; }

} // namespace eng
