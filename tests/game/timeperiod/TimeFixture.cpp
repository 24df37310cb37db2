/*
 * Builds the small scene that the time period tests share and steps it by hand. SetUp makes the
 * navigation service, the scene root and the main camera, so a derived fixture calls it before
 * adding its own objects. Those come from At and Clips, and time passes for them when Frames runs
 * the world in fixed steps.
 */
#include "TimeFixture.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

using eng::GameObject;

void TimeFixture::SetUp() {
    eng::Screen::SetSize(1080, 1920);
    // The service is made first because the scene root is given a pointer to it.
    auto* nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
    GameObject* camera = At("Main Camera", {0.0f, 0.0f, -10.0f});
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
}

void TimeFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

GameObject* TimeFixture::At(const std::string& name, eng::Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go;
}

eng::Animation* TimeFixture::Clips(GameObject* go, const std::string& name, float length) {
    auto* anim = go->AddComponent<eng::Animation>();
    // The player waits for the code under test to start it.
    anim->playAutomatically = false;
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->SetLength(length);
    // The curve holds the scale at 1 from start to end, so the clip has a length to wait for but
    // changes nothing visible.
    clip->SetCurve("", "localScale.x", eng::AnimationCurve::Linear(0, 1, length, 1));
    anim->clip = eng::Asset<eng::AnimationClip>(name, clip);
    return anim;
}
