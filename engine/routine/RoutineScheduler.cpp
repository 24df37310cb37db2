/*
 * Keeps started routines in a list and drives each as a stack of nested coroutines, the innermost
 * on top. Start and Tick both go through Advance, which steps the top until it yields a real wait;
 * WaitOver then decides in later ticks whether that wait has ended. Stopping only marks an entry
 * done and frees its coroutines, while Tick removes it from the list at its end.
 */
#include "engine/routine/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Tolerance in seconds for comparing clock sums, so that a rounding error does not cost a wait one
// more frame.
constexpr double kTimeSlack = 1e-6;

void LogThrow(const RoutineState& s, const char* what) {
    std::string msg = "Routine threw exception";
    // ownerObject is a raw pointer, so it is used only while the anchor says the object is alive.
    if (s.ownerObject && s.ownerAnchor && s.ownerAnchor->alive) msg += " on '" + s.ownerObject->name() + "'";
    msg += ": ";
    msg += what;
    Log::Error(msg, (s.ownerAnchor && s.ownerAnchor->alive) ? s.ownerObject : nullptr);
}
} // namespace

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, const Object* ownerObject) {
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    s->ownerObject = ownerObject;
    if (ownerObject) s->ownerAnchor = ownerObject->anchor();
    s->startFrame = Time::frameCount();
    s->stack.push_back(std::move(routine));
    // Listed before its first step, so that stopping the owner's routines (or
    // deactivating its object) from inside that step reaches this one too.
    _routines.push_back(s);
    Advance(*s);
    // Still last unless the step started others; a Tick in progress never
    // visits entries appended after it began.
    if (s->done && _routines.back() == s) _routines.pop_back();
    return RoutineHandle(s);
}

// Nested routines begin and end without costing a frame: when a parent yields a routine that ends
// at once, the loop pushes it, steps it, pops it and steps the parent again, all in one call.
void RoutineScheduler::Advance(RoutineState& s) {
    while (!s.done) {
        if (s.stack.empty()) { s.done = true; break; }
        Routine& top = s.stack.back();
        bool more = false;
        // While this is set, Stop leaves the stack alone; destroying a coroutine that is still
        // executing would be undefined behaviour.
        s.running = true;
        try {
            more = top.Step();
            s.running = false;
        } catch (const std::exception& e) {
            s.running = false;
            LogThrow(s, e.what());
            s.done = true;
            break;
        } catch (...) {
            s.running = false;
            LogThrow(s, "unknown exception");
            s.done = true;
            break;
        }
        if (s.done) break; // stopped from inside its own step
        if (!more) {
            // The innermost routine ended: its parent continues in the same step.
            s.stack.pop_back();
            continue;
        }
        Routine::Yield y = top.Current();
        if (auto nested = std::get_if<std::shared_ptr<Routine>>(&y)) {
            Routine inner = std::move(**nested);
            s.stack.push_back(std::move(inner));
            continue;
        }
        // The deadline counts from the moment of the yield, and both kinds of timed wait can share
        // resumeAt because a routine has one wait at a time.
        if (auto sec = std::get_if<Seconds>(&y)) s.resumeAt = Time::timeAsDouble() + sec->seconds;
        if (auto rs = std::get_if<RealSeconds>(&y)) s.resumeAt = Time::realtimeSinceStartupAsDouble() + rs->seconds;
        s.wait = std::move(y);
        break;
    }
    // Reached after a normal end, an exception or a stop from inside the step, so the remaining
    // coroutines are destroyed here in each case.
    if (s.done) {
        s.stack.clear();
        s.wait = std::monostate{};
    }
}

bool RoutineScheduler::WaitOver(RoutineState& s) {
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, Seconds>) return Time::timeAsDouble() + kTimeSlack >= s.resumeAt;
            else if constexpr (std::is_same_v<W, RealSeconds>) return Time::realtimeSinceStartupAsDouble() + kTimeSlack >= s.resumeAt;
            else if constexpr (std::is_same_v<W, Until>) return !w.predicate || w.predicate();
            else if constexpr (std::is_same_v<W, While>) return !w.predicate || !w.predicate();
            else if constexpr (std::is_same_v<W, RoutineHandle>) return w.IsDone();
            else return true;
        },
        s.wait);
}

void RoutineScheduler::Tick() {
    const long frame = Time::frameCount();
    const std::size_t n = _routines.size(); // routines started during the tick wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference into the list: a step may start routines, and the
        // growing vector would move its elements.
        auto s = _routines[i];
        // A routine that took its first step in Start this frame must not take a second one in the
        // same frame.
        if (s->done || s->startFrame == frame) continue;
        if (s->ownerAnchor && !s->ownerAnchor->alive) { s->done = true; continue; }
        bool over = false;
        try {
            over = WaitOver(*s);
        } catch (const std::exception& e) {
            LogThrow(*s, e.what());
            s->done = true;
            continue;
        }
        if (over) Advance(*s);
    }
    std::erase_if(_routines, [](const auto& s) { return s->done; });
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle) return;
    auto& s = *handle.state();
    // The entry stays in the list, so a Tick or StopOwnedBy loop that is under way keeps its
    // indexes and iterators.
    s.done = true;
    if (s.running) return; // the step in progress frees the frames when it returns
    s.stack.clear();
    s.wait = std::monostate{};
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
    for (auto& s : _routines)
        if (s->owner == owner && !s->done) Stop(RoutineHandle(s));
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    // Entries already done but not yet removed by Tick are left out.
    for (auto& s : _routines) n += !s->done;
    return n;
}

void RoutineScheduler::Clear() {
    // Stopped before being dropped, so that handles still held elsewhere report IsDone().
    for (auto& s : _routines) Stop(RoutineHandle(s));
    _routines.clear();
}

} // namespace eng
