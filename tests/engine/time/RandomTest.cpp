/*
 * Checks that the shared random generator repeats its sequence for a given seed, keeps its draws
 * in range and spreads them evenly. The draws come from one stream, so a result depends on how
 * many came before it. Seed and ResetRuntime both put the stream back to a known start.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/time/Random.h"

using namespace eng;

namespace {
// A mixed run of every kind of draw, so all of them take part in the sequence.
std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        const Vector3 s = Random::OnUnitSphere();
        const Vector3 b = Random::InsideUnitSphere();
        const Vector2 c = Random::InsideUnitCircle();
        const Quaternion q = Random::RotationUniform();
        out.insert(out.end(), {s.x, s.y, s.z, b.x, b.y, b.z, c.x, c.y, q.w, q.x, q.y, q.z});
    }
    return out;
}
} // namespace

TEST(Random, ReseedingRepeatsTheSequence) {
    Random::Seed(42);
    const auto first = Draws();
    Random::Seed(42);
    EXPECT_EQ(Draws(), first);
    Random::Seed(43);
    EXPECT_NE(Draws(), first);
    // A reset goes back to the default seed.
    ResetRuntime();
    // Drawn before Seed is called, to show that the reset alone restores the default seed.
    const auto afterReset = Draws();
    Random::Seed(Random::kDefaultSeed);
    EXPECT_EQ(Draws(), afterReset);
}

TEST(Random, SequenceIsFixedArithmeticOnTheGenerator) {
    // The first output of the generator for the default seed is 3499211612.
    EXPECT_FLOAT_EQ(Random::Value(), static_cast<float>(3499211612.0 / 4294967295.0));
    ResetRuntime();
    // 3499211612 leaves 2 when divided by 10, whereas scaling it down to the range would give 8.
    EXPECT_EQ(Random::Range(0, 10), 2);
    ResetRuntime();
    EXPECT_FLOAT_EQ(Random::Range(10.0f, 20.0f), static_cast<float>(10.0 + 10.0 * 3499211612.0 / 4294967295.0));
}

TEST(Random, RangesStayInBounds) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const int n = Random::Range(-3, 3);
        ASSERT_GE(n, -3);
        // The int form leaves out its upper end, while the float form above may reach it.
        ASSERT_LT(n, 3);
        seen.insert(n);
        // The width here is 4294967295, which does not fit an int, so the range must be worked out
        // in a wider or unsigned type.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ShapesAndSpread) {
    Vector3 sphereMean(0.0f), ballMean(0.0f);
    Vector2 circleMean(0.0f);
    int ballInner = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector3 s = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        const Vector3 b = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(b), 1.0f + 1e-6f);
        const Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        const Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        sphereMean += s;
        ballMean += b;
        circleMean += c;
        // Half the radius holds 0.5 cubed, or 0.125, of the volume: about 2500 of the 20000
        // points, with 2300 to 2700 accepted below.
        if (glm::length(b) < 0.5f) ++ballInner;
    }
    EXPECT_LT(glm::length(sphereMean / float(n)), 0.03f);
    EXPECT_LT(glm::length(ballMean / float(n)), 0.03f);
    EXPECT_LT(glm::length(circleMean / float(n)), 0.03f);
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(ballInner / float(n), 0.125f, 0.01f);
}
