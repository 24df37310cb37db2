/*
 * Builds the small world that trigger tests share: SetUp links the navigation manager and the
 * heroine to a scene root, and the static helpers create positioned objects and step the world by
 * hand.
 */
#include "TriggerFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

using eng::GameObject;

void TriggerFixture::SetUp() {
    nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    root->sceneNavManager = nav;
    // At x = 100 she is clear of triggers placed near the origin until a test moves her.
    heroine = At("Player", {100.0f, 0.0f, 0.0f});
    walker = heroine->AddComponent<StandingWalker>();
    root->SetPlayer(heroine);
}

void TriggerFixture::Frames(int n) {
    // Each step is a fixed 1/60 of a second, so Frames(3) advances 0.05 seconds however fast the
    // machine is.
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

GameObject* TriggerFixture::At(const std::string& name, eng::Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go;
}

GameObject* TriggerFixture::Volume(const std::string& name, eng::Vector3 position) {
    GameObject* go = At(name, position);
    go->AddComponent<eng::BoxCollider>()->isTrigger = true;
    return go;
}

NavBrushComponent* TriggerFixture::Brush(const std::string& name, eng::Vector3 position) {
    return At(name, position)->AddComponent<NavBrushComponent>();
}
