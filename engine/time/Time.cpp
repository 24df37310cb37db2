#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Reset.h"

namespace eng {

namespace {

// Float sums of 0.02 drift by far less than this over any realistic run; it
// keeps a step from being lost when the accumulator lands a hair below a whole step.
constexpr double kStepEpsilon = 1e-6;
constexpr float kMinFixedDelta = 0.0001f;

struct State {
    int frameCount = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double frameClock = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
    std::function<double()> realtimeSource;
};

// Taken once when the library loads, before any thread can ask: the real
// time since start-up is read from any thread (the logger stamps messages
// posted from worker threads).
const std::chrono::steady_clock::time_point kSteadyStart = std::chrono::steady_clock::now();

State& S() {
    static State s;
    return s;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kSteadyStart).count();
}

ResetRegistration resetTime(0, [] { Time::Reset(); });

} // namespace

float Time::deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return S().inFixedStep ? S().fixedTime : S().time; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    auto& s = S();
    return s.realtimeSource ? s.realtimeSource() : SteadySeconds();
}
int Time::frameCount() { return S().frameCount; }

float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale > 0.0f ? scale : 0.0f; }

float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    S().fixedDeltaTime = seconds > kMinFixedDelta ? seconds : kMinFixedDelta;
}
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
double Time::fixedTimeAsDouble() { return S().fixedTime; }
bool Time::inFixedTimeStep() { return S().inFixedStep; }

float Time::maximumDeltaTime() { return S().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { S().maximumDeltaTime = std::max(seconds, 0.0f); }

void Time::BeginFrame(float unscaledDelta) {
    auto& s = S();
    const float real = unscaledDelta > 0.0f ? unscaledDelta : 0.0f; // also turns NaN into 0
    const float delta = std::min(real, s.maximumDeltaTime);
    ++s.frameCount;
    s.frameClock += real;
    s.unscaledDeltaTime = delta;
    s.deltaTime = delta * s.timeScale;
    s.unscaledTime += delta;
    s.time += s.deltaTime;
}

int Time::FixedStepsForFrame() {
    auto& s = S();
    s.accumulator += s.deltaTime;
    const double step = s.fixedDeltaTime;
    // The cap only guards the conversion against absurd time scales.
    const double whole = std::min(std::floor((s.accumulator + kStepEpsilon) / step), 1e9);
    if (whole < 1.0) return 0;
    s.accumulator = std::max(0.0, s.accumulator - whole * step);
    return static_cast<int>(whole);
}

void Time::BeginFixedStep() {
    auto& s = S();
    s.inFixedStep = true;
    s.fixedTime += s.fixedDeltaTime;
}

void Time::EndFixedStep() { S().inFixedStep = false; }

void Time::SetRealtimeSource(std::function<double()> source) { S().realtimeSource = std::move(source); }

void Time::UseFrameClock() {
    SetRealtimeSource([] { return S().frameClock; });
}

void Time::Reset() { S() = State{}; }

} // namespace eng
