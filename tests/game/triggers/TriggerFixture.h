#pragma once
// A scene root with a navigation service and a heroine standing nowhere,
// for the trigger tests.
#include <gtest/gtest.h>

#include <string>

#include "BlockProbe.h"
#include "engine/math/Math.h"

namespace eng {
class GameObject;
class BoxCollider;
}
class GameScene;
class NavManager;
class NavBrushComponent;

class TriggerFixture : public ::testing::Test {
protected:
    void SetUp() override;

    static void Frames(int n = 1);
    static eng::GameObject* At(const std::string& name, eng::Vector3 position);
    // A unit box collider centred on a new object.
    static eng::GameObject* Volume(const std::string& name, eng::Vector3 position = {});
    static NavBrushComponent* Brush(const std::string& name, eng::Vector3 position = {});

    GameScene* root = nullptr;
    NavManager* nav = nullptr;
    eng::GameObject* heroine = nullptr;
    StandingWalker* walker = nullptr;
};
