/*
 * Builds the small scene that the level script tests run in and moves it forward. SetUp hands the
 * navigation service to the scene root, adds the main camera and registers the heroine; the other
 * helpers add objects to that same world, and Frames steps it by a fixed time so that timings
 * repeat. A fixture with its own SetUp must call this one first, since root and heroine are null
 * until then.
 */
#include "LevelScriptFixture.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

using eng::GameObject;

void LevelScriptFixture::SetUp() {
    auto* nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    root->sceneNavManager = nav;
    GameObject* camera = At("Main Camera", {0.0f, 0.0f, -10.0f});
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    heroine = At("Player");
    root->SetPlayer(heroine);
}

void LevelScriptFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

GameObject* LevelScriptFixture::At(const std::string& name, eng::Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go;
}

MaterialInstantiator* LevelScriptFixture::Instantiated(const std::string& name) {
    auto* m = GameObject::Create(name)->AddComponent<MaterialInstantiator>();
    m->materialToSearchFor = std::make_shared<eng::Material>();
    // Called by hand so the copy exists before any frame; the source material has to be set first.
    m->Awake();
    return m;
}
