// The overlap test of axis-aligned rectangles the navigation graph uses.
#include <gtest/gtest.h>

#include <limits>

#include "game/core/RectUtil.h"

namespace {

// One row of the table. The rectangles are given as x, y, width and height.
struct RectCase {
    const char* name;
    eng::Rect a;
    eng::Rect b;
    bool overlap;
};

class RectUtilTest : public ::testing::TestWithParam<RectCase> {};

// Asks in both orders, since a comparison missing on one side could pass in one order alone.
TEST_P(RectUtilTest, OverlapIsSymmetricAndCountsTouchingEdges) {
    const RectCase& c = GetParam();
    EXPECT_EQ(RectUtil::Intersects(c.a, c.b), c.overlap);
    EXPECT_EQ(RectUtil::Intersects(c.b, c.a), c.overlap);
}

// Shared edges and corners count as overlap, and so does a rectangle of no size lying on an edge.
// GapInY ends at -2 + 1.999 = -0.001, just short of 0, so it does not touch. The rows' names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectUtilTest,
    ::testing::Values(RectCase{"Overlapping", {0, 0, 2, 2}, {1, 1, 2, 2}, true},
                      RectCase{"Contained", {0, 0, 10, 10}, {4, 4, 1, 1}, true},
                      RectCase{"TouchingLeftRight", {0, 0, 1, 1}, {1, 0, 1, 1}, true},
                      RectCase{"TouchingTopBottom", {0, 0, 1, 1}, {0.5f, 1, 1, 1}, true},
                      RectCase{"TouchingCorner", {0, 0, 1, 1}, {1, 1, 1, 1}, true},
                      RectCase{"ZeroSizeOnTheEdge", {0, 0, 1, 1}, {1, 0.5f, 0, 0}, true},
                      RectCase{"GapInX", {0, 0, 1, 1}, {1.001f, 0, 1, 1}, false},
                      RectCase{"GapInY", {0, 0, 1, 1}, {0, -2, 1, 1.999f}, false},
                      RectCase{"OverlapInXOnly", {0, 0, 5, 1}, {2, 3, 1, 1}, false},
                      RectCase{"OverlapInYOnly", {0, 0, 1, 5}, {3, 2, 1, 1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
