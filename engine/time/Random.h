#pragma once
// The runtime's one seedable source of chance. Sequences depend only on the
// seed (fixed arithmetic on a Mersenne Twister, no library distributions), so
// a seeded run repeats on any machine.
#include <cstdint>

#include "engine/math/Math.h"

namespace eng {

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;

    static void Seed(uint32_t seed);
    // In [0, 1], both ends included.
    static float Value();
    // In [min, max], both ends included.
    static float Range(float min, float max);
    // In [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();

    // Back to the default seed.
    static void Reset();
};

} // namespace eng
