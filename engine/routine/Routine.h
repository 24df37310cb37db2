#pragma once
// Resumable routines as C++20 coroutines. A routine yields what it waits for:
//   co_yield NextFrame{};          one frame
//   co_yield Seconds{t};           scaled time
//   co_yield RealSeconds{t};       unscaled real time
//   co_yield Until{pred};          until pred() is true (checked once a frame)
//   co_yield While{pred};          while pred() is true
//   co_yield SomeRoutine();        run it to its end; its first step runs at once
//   co_yield handle;               wait for a started routine to finish
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace eng {

struct NextFrame {};
struct Seconds { float seconds = 0; };
struct RealSeconds { float seconds = 0; };
struct Until { std::function<bool()> predicate; };
struct While { std::function<bool()> predicate; };

struct RoutineState;

// The handle of a routine started on the scheduler.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
    // True when the routine ran to its end or was stopped (or never started).
    bool IsDone() const;
    explicit operator bool() const { return _state != nullptr; }
    bool operator==(const RoutineHandle& o) const { return _state == o._state; }
    const std::shared_ptr<RoutineState>& state() const { return _state; }

private:
    std::shared_ptr<RoutineState> _state;
};

class Routine;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    using Yield = std::variant<std::monostate, NextFrame, Seconds, RealSeconds, Until, While,
                               std::shared_ptr<Routine>, RoutineHandle>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); _h = o._h; o._h = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Runs the body up to its next yield. Returns true while the routine has
    // more to do. An exception thrown by the body is rethrown here, once; the
    // routine is finished afterwards.
    bool Step();
    bool Done() const;
    // What the last step yielded (monostate before the first step and at the end).
    const Yield& Current() const;
    // True when the routine has a body at all (a default one is done).
    bool Valid() const { return static_cast<bool>(_h); }

private:
    void Destroy() {
        if (_h) { _h.destroy(); _h = {}; }
    }
    Handle _h;
};

struct Routine::promise_type {
    Yield current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { current = std::monostate{}; }
    void unhandled_exception() { error = std::current_exception(); current = std::monostate{}; }

    std::suspend_always yield_value(NextFrame) { current = NextFrame{}; return {}; }
    std::suspend_always yield_value(std::nullptr_t) { current = NextFrame{}; return {}; }
    std::suspend_always yield_value(Seconds s) { current = s; return {}; }
    std::suspend_always yield_value(RealSeconds s) { current = s; return {}; }
    std::suspend_always yield_value(Until u) { current = std::move(u); return {}; }
    std::suspend_always yield_value(While w) { current = std::move(w); return {}; }
    std::suspend_always yield_value(Routine&& r) { current = std::make_shared<Routine>(std::move(r)); return {}; }
    std::suspend_always yield_value(RoutineHandle h) { current = std::move(h); return {}; }
};

// A routine that does nothing and ends at once.
Routine EmptyRoutine();

} // namespace eng
