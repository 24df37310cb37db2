#include "engine/time/Random.h"

#include <random>

#include "engine/core/Reset.h"

namespace eng {

namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(Random::kDefaultSeed);
    return engine;
}

// [0, 1] in double, for the shapes that combine several draws.
double Unit() { return Engine()() / 4294967295.0; }

constexpr double kTwoPi = 6.283185307179586476925;

ResetRegistration resetRandom(0, [] { Random::Reset(); });

} // namespace

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

void Random::Reset() { Seed(kDefaultSeed); }

float Random::Value() { return static_cast<float>(Unit()); }

float Random::Range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * Unit());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Reject the top partial block so every value is equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = Engine()();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

Vector3 Random::OnUnitSphere() {
    // Uniform height and longitude give a uniform point on the sphere.
    const double z = 2.0 * Unit() - 1.0;
    const double phi = kTwoPi * Unit();
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)), static_cast<float>(z)};
}

Vector3 Random::InsideUnitSphere() {
    // Radius by the cube root keeps the density uniform in volume, with a fixed number of draws.
    const Vector3 dir = OnUnitSphere();
    return dir * static_cast<float>(std::cbrt(Unit()));
}

Vector2 Random::InsideUnitCircle() {
    const double phi = kTwoPi * Unit();
    const double r = std::sqrt(Unit());
    return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi))};
}

Quaternion Random::RotationUniform() {
    // Uniform over rotations: three uniform numbers mapped onto the unit 3-sphere.
    const double u1 = Unit(), u2 = kTwoPi * Unit(), u3 = kTwoPi * Unit();
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const Quaternion q(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                       static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3)));
    return glm::normalize(q);
}

} // namespace eng
