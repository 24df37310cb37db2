#pragma once
// A scene root with its navigation service and an orthographic main camera
// looking down at the origin, for the piece tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Math.h"

namespace eng { class GameObject; }
class GameScene;
class NavManager;

class PieceFixture : public ::testing::Test {
protected:
    void SetUp() override;

    static constexpr float kFrame = 1.0f / 60.0f;
    static void Frames(int n = 1);
    static eng::GameObject* At(const std::string& name, eng::Vector3 position, eng::GameObject* parent = nullptr);
    // The screen point of a world point through the main camera.
    static eng::Vector3 Screen(eng::Vector3 world);

    GameScene* root = nullptr;
    NavManager* nav = nullptr;
    eng::GameObject* camera = nullptr;
};
