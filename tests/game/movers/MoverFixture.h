#pragma once
// A scene root with its navigation service, and helpers to build timed
// movers on points along the x axis, for the mover tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/math/Math.h"

namespace eng { class GameObject; }
class AnimationCurveDefinition;
class NavManager;

class MoverFixture : public ::testing::Test {
protected:
    void SetUp() override;

    static constexpr float kFrame = 1.0f / 60.0f;
    static void Frames(int n = 1);
    static eng::GameObject* At(const std::string& name, eng::Vector3 position);
    // A curve through the (time, value) points with straight segments.
    static AnimationCurveDefinition* Curve(std::initializer_list<std::pair<float, float>> points);

    NavManager* nav = nullptr;
};
