/*
 * Builds the small scene that the piece tests run in and gives them the means to fill it and step
 * it. SetUp creates the navigation manager and hands it to the scene root before a test adds any
 * piece. Screen depends on the camera made there, so it works only after SetUp, and frames pass
 * only when a test asks for them.
 */
#include "PieceFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

using eng::GameObject;

void PieceFixture::SetUp() {
    eng::Screen::SetSize(1080, 1920);
    nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    root->sceneNavManager = nav;
    // Seen from the front and a little above, like a level camera.
    camera = At("Main Camera", {0.0f, 6.0f, -10.0f});
    camera->SetTag("MainCamera");
    camera->transform()->SetEulerAngles({30.0f, 0.0f, 0.0f});
    auto* cam = camera->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
}

void PieceFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

GameObject* PieceFixture::At(const std::string& name, eng::Vector3 position, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    // The parent is set first, so the position written next is the world position even for a
    // child.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(position);
    return go;
}

eng::Vector3 PieceFixture::Screen(eng::Vector3 world) {
    eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
    // The depth is dropped, since a touch has only x and y.
    return {s.x, s.y, 0.0f};
}
