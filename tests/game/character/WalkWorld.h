#pragma once
// A small walkable level built in code for the walker tests: a scene root
// with a pan space and a navigation service, a main camera looking down at
// 45 degrees (the pan space turned with it), and floor tiles with a boundary
// half a unit out on each side. Links appear after two navigation updates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/character/BaseLocomotion.h"
#include "game/nav/NavBrushComponent.h"

namespace eng {
class AnimationClip;
class Camera;
class GameObject;
}

class CharacterLocomotion;
class GameScene;
class NavManager;
class NavRequest;

// A walker whose concrete operations are only counted, for the base's handlers.
class TestWalker : public BaseLocomotion {
public:
    int increments = 0, stops = 0, blockedEnds = 0;
    bool blocked = false;
    std::function<void()> onIncrement;

    using BaseLocomotion::SetLocomotionNodes;
    void IncrementNodes() override {
        ++increments;
        if (onIncrement) onIncrement();
    }
    void Stop() override { ++stops; }
    bool IsBlocked() override { return blocked; }
    void EndBlockedState() override { ++blockedEnds; }
};

class WalkWorld {
public:
    // Frames are 1/64 s, so that a walk of three steps a second adds up exactly.
    static constexpr float kFrame = 1.0f / 64.0f;

    WalkWorld();

    GameScene* root = nullptr;
    NavManager* nav = nullptr;
    eng::Camera* camera = nullptr;

    // Boundaries at local (+-0.5, 0, 0) and (0, 0, +-0.5): east, west, north, south.
    static std::vector<eng::Vector3> FourSides();
    NavBrushComponent* Tile(const std::string& name, eng::Vector3 position,
                           NavBrushComponent::Type type = NavBrushComponent::Type::Flat, eng::Vector3 euler = {},
                           std::vector<eng::Vector3> boundaries = FourSides());
    // Boundary k of a brush, in the order given when it was made.
    static NavBoundaryComponent* Boundary(NavBrushComponent* brush, int k);

    // The heroine at a position (her walker; with `withInput` her tap input too).
    CharacterLocomotion* Heroine(eng::Vector3 position, bool withInput = false);
    template <class W = TestWalker>
    W* Walker(const std::string& name, eng::Vector3 position);

    // Runs the first frames: the graph is built and the links are made.
    void Settle();
    static void Frame();
    static void Frames(int n);

    // A clip of that length for a walker's clip player, looping or not.
    static std::shared_ptr<eng::AnimationClip> Clip(const char* name, float length, bool loop);

    // A completed request with this route.
    static std::shared_ptr<NavRequest> Route(std::vector<NavBrushComponent*> brushes);
};

#include "engine/scene/GameObject.h"

template <class W>
W* WalkWorld::Walker(const std::string& name, eng::Vector3 position) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go->AddComponent<W>();
}
