#pragma once
// Frame and fixed-step time. The frame loop drives it (BeginFrame once a frame,
// BeginFixedStep/EndFixedStep around each fixed update); everything else reads.
// Times are kept as double so long runs stay exact; the float getters are what
// game code uses.
#include <functional>

namespace eng {

class Time {
public:
    // Scaled frame delta; fixedDeltaTime() inside a fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled time since start (at the end of the current frame); fixedTime() inside a fixed step.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // From the real-time source: a steady clock since first use unless replaced.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // 0 before the first frame, then 1, 2, ...
    static int frameCount();

    // Negative scales clamp to 0.
    static float timeScale();
    static void SetTimeScale(float scale);

    // Default 0.02 s; values below 0.0001 s are raised to it.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled time at the end of the latest fixed step begun.
    static float fixedTime();
    static double fixedTimeAsDouble();
    static bool inFixedTimeStep();

    // Longest unscaled delta one frame may have (default 1/3 s).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // Starts a frame that took unscaledDelta seconds of real time (negative
    // counts as 0). The game-time delta is clamped to maximumDeltaTime; the
    // frame clock advances by the full real delta.
    static void BeginFrame(float unscaledDelta);
    // Adds this frame's scaled delta to the fixed-step accumulator and returns
    // how many whole fixed steps to run now; the remainder carries over.
    static int FixedStepsForFrame();
    static void BeginFixedStep();
    static void EndFixedStep();

    // Replaces where realtimeSinceStartup comes from (seconds); null restores the steady clock.
    static void SetRealtimeSource(std::function<double()> source);
    // Real time becomes the sum of the real frame deltas given to BeginFrame
    // since the last reset: headless runs repeat exactly.
    static void UseFrameClock();

    // Back to the state before the first frame, with the default settings and clock.
    static void Reset();
};

} // namespace eng
