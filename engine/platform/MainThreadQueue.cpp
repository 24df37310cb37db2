/*
 * Collects functions posted from other threads and runs them on the main thread. Post appends
 * under a mutex. Drain, called by hand or by the frame hook that Install adds, swaps the whole
 * list out under the same mutex and runs it unlocked. The state is one function-local static, so
 * it exists from first use.
 */
#include "engine/platform/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> records; // guarded by mutex
    // Main thread only.
    bool draining = false;
    // 0 is read as no hook installed.
    int hookId = 0;
};

QueueState& State() {
    static QueueState s;
    return s;
}

const ResetRegistration s_reset(100, [] { MainThreadQueue::Reset(); });

} // namespace

void MainThreadQueue::Post(std::function<void()> record) {
    // An empty function is dropped here, because calling it in Drain would throw.
    if (!record) return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.records.push_back(std::move(record));
}

std::size_t MainThreadQueue::pending() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.records.size();
}

std::size_t MainThreadQueue::Drain() {
    auto& s = State();
    if (s.draining) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.records);
    }
    // Run outside the lock: records may post again (for the next drain).
    s.draining = true;
    // Each record has its own try block, so a throw neither skips the later records nor leaves
    // draining set, which would make later drains return 0.
    for (auto& record : batch) {
        try {
            record();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a main-thread record: ") + e.what());
        } catch (...) {
            Log::Error("Exception in a main-thread record: unknown exception");
        }
    }
    s.draining = false;
    return batch.size();
}

void MainThreadQueue::Install() {
    auto& s = State();
    if (s.hookId != 0) return;
    s.hookId = World::Get().AddHook(FramePhase::Input, [] { MainThreadQueue::Drain(); });
}

bool MainThreadQueue::installed() { return State().hookId != 0; }

void MainThreadQueue::Reset() {
    auto& s = State();
    if (s.hookId != 0) World::Get().RemoveHook(s.hookId);
    s.hookId = 0;
    s.draining = false;
    // Freeing a record may run a destructor that posts again. Post takes this same non-recursive
    // mutex, so doing that under the lock could deadlock.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(s.mutex);
        dropped.swap(s.records);
    }
    // dropped records (and whatever they hold) are freed outside the lock
}

} // namespace eng
