#pragma once
// A scene root with its navigation service, an orthographic main camera and
// a heroine object ("Player") standing at the origin, for the level scripts.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Math.h"

namespace eng { class GameObject; }
class GameScene;
class MaterialInstantiator;

class LevelScriptFixture : public ::testing::Test {
protected:
    void SetUp() override;

    static constexpr float kFrame = 1.0f / 60.0f;
    static void Frames(int n = 1);
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    static eng::GameObject* At(const std::string& name, eng::Vector3 position = {});
    // An instantiator that has made its private copy.
    static MaterialInstantiator* Instantiated(const std::string& name);

    GameScene* root = nullptr;
    eng::GameObject* heroine = nullptr;
};
