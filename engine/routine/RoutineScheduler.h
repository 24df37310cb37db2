#pragma once
// Steps started routines once a frame. A routine started during frame N takes
// its first step inside the start call and its next one in frame N+1.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

struct RoutineState {
    std::vector<Routine> stack;      // the started routine and the nested ones it waits for
    Routine::Yield wait;              // what the innermost routine waits for
    double resumeAt = 0;              // for Seconds / RealSeconds
    long startFrame = 0;
    bool done = false;
    bool running = false;             // inside a step: stopping defers freeing the frames
    const void* owner = nullptr;      // the behaviour that started it, for stopping
    std::shared_ptr<ObjectAnchor> ownerAnchor;
    const Object* ownerObject = nullptr;
};

class RoutineScheduler {
public:
    // Starts a routine: its first step runs now. The owner identifies the
    // routines to stop together; ownerObject names it in error messages.
    RoutineHandle Start(Routine routine, const void* owner, const Object* ownerObject);
    // One step of every routine whose wait is over, in start order.
    void Tick();
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(const void* owner);
    std::size_t Count() const;
    void Clear();

private:
    static void Advance(RoutineState& s);
    static bool WaitOver(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

} // namespace eng
