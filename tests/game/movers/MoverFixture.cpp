/*
 * Builds the world the mover tests run in. SetUp gives the scene root its nav manager, At and
 * Curve create the objects a test wires together, and Frames then advances the world in fixed
 * steps of kFrame.
 */
#include "MoverFixture.h"

#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

using eng::GameObject;

void MoverFixture::SetUp() {
    nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    auto* root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    root->sceneNavManager = nav;
}

void MoverFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

GameObject* MoverFixture::At(const std::string& name, eng::Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go;
}

AnimationCurveDefinition* MoverFixture::Curve(std::initializer_list<std::pair<float, float>> points) {
    std::vector<eng::Keyframe> keys;
    std::vector<std::pair<float, float>> p(points);
    for (std::size_t i = 0; i < p.size(); ++i) {
        eng::Keyframe k;
        k.time = p[i].first;
        k.value = p[i].second;
        auto slope = [&](std::size_t a, std::size_t b) { return (p[b].second - p[a].second) / (p[b].first - p[a].first); };
        // Both tangents take the slope of the segment on their own side, which keeps the segments
        // straight; an end key reuses its single segment. Points (0, 0), (0.5, 1.5), (1, 1) give
        // slopes 3 and -1. At least two points with different times are needed.
        k.inTangent = i > 0 ? slope(i - 1, i) : slope(0, 1);
        k.outTangent = i + 1 < p.size() ? slope(i, i + 1) : k.inTangent;
        keys.push_back(k);
    }
    auto* def = GameObject::Create("Curve")->AddComponent<AnimationCurveDefinition>();
    def->curve = eng::AnimationCurve(std::move(keys));
    return def;
}
