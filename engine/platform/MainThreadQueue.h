#pragma once
// Work finished on another thread comes back to the main thread through here:
// any thread posts a record (a function), the main loop runs the records once a
// frame in the order they were posted.
//
// Posting never touches the world, so it is safe from any thread. The drain is
// not set up by itself: the main loop (and a test that wants frames to drain)
// calls Install() once on the main thread, which adds a frame hook at the
// start of every frame; without it nothing runs until someone calls Drain().
//
// A record posted while the queue is being drained runs at the next drain. A
// record that throws is logged and the others still run.
#include <cstddef>
#include <functional>

namespace eng {

class MainThreadQueue {
public:
    // Any thread.
    static void Post(std::function<void()> record);
    // Records waiting for the next drain. Any thread.
    static std::size_t pending();

    // Main thread: runs every record posted before the drain began, in posting
    // order, and returns how many ran. A drain called from inside a record
    // runs nothing (the outer drain keeps the order).
    static std::size_t Drain();

    // Main thread: drains at the start of every frame (FramePhase::Input).
    // Calling it again does nothing.
    static void Install();
    static bool installed();

    // Drops waiting records and takes the frame hook out. Main thread, with no
    // other thread posting.
    static void Reset();
};

} // namespace eng
