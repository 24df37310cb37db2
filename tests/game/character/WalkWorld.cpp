/*
 * Builds a level out of plain game objects, so a test can place tiles and a walker without loading
 * a scene file. The constructor sets up the scene root, navigation service and camera; a test then
 * adds tiles and a walker and runs frames so that the navigation service can link the tiles. The
 * objects live in the engine's current world, and this class keeps only raw pointers to them.
 */
#include "WalkWorld.h"

#include "engine/anim/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/PlayerInput.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavManager.h"
#include "game/nav/NavRequest.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Vector3;

WalkWorld::WalkWorld() {
    GameObject* pan = GameObject::Create("PanSpace");
    pan->transform()->SetEulerAngles({45.0f, 0.0f, 0.0f});
    nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    root->scenePanSpaceTransform = pan->transform();
    root->sceneNavManager = nav;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // 14.142136 is 20 / sqrt(2), so the camera sits 20 units from the origin and its 45 degree
    // pitch puts the origin at the centre of the view.
    cam->transform()->SetPositionAndRotation({0.0f, 14.142136f, -14.142136f}, eng::math::Euler(45.0f, 0.0f, 0.0f));
    camera = cam->AddComponent<eng::Camera>();
    camera->orthographic = true;
}

std::vector<Vector3> WalkWorld::FourSides() {
    return {{0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, -0.5f}};
}

// The boundaries are parented before the brush component is added, so they are already there when
// it is. Their positions are local, so they turn with the tile: with a yaw of 90 degrees, the one
// at (0.5, 0, 0) lies half a unit away along the world z axis.
NavBrushComponent* WalkWorld::Tile(const std::string& name, Vector3 position, NavBrushComponent::Type type,
                                   Vector3 euler, std::vector<Vector3> boundaries) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(position, eng::math::Euler(euler));
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        GameObject* b = GameObject::Create(name + "." + std::to_string(k));
        b->transform()->SetParent(go->transform(), false);
        b->transform()->SetLocalPosition(boundaries[k]);
        b->AddComponent<NavBoundaryComponent>();
    }
    auto* brush = go->AddComponent<NavBrushComponent>();
    brush->type = type;
    return brush;
}

// Relies on Tile parenting the boundaries in list order, with no other children before them; k is
// not range-checked.
NavBoundaryComponent* WalkWorld::Boundary(NavBrushComponent* brush, int k) {
    return brush->transform()->GetChild(k)->gameObject()->GetComponent<NavBoundaryComponent>();
}

CharacterLocomotion* WalkWorld::Heroine(Vector3 position, bool withInput) {
    GameObject* go = GameObject::Create("Player");
    go->transform()->SetPosition(position);
    auto* her = go->AddComponent<CharacterLocomotion>();
    if (withInput) go->AddComponent<PlayerInput>();
    root->SetPlayer(go);
    return her;
}

void WalkWorld::Settle() { Frames(3); }

void WalkWorld::Frame() { eng::World::Get().RunFrame(kFrame); }

void WalkWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The request is never handed to the navigation service, so no search runs. An empty list gives a
// completed request with an empty route, the same state as a search that found no way.
std::shared_ptr<NavRequest> WalkWorld::Route(std::vector<NavBrushComponent*> brushes) {
    auto request = std::make_shared<NavRequest>();
    for (NavBrushComponent* b : brushes) request->route.emplace_back(b);
    request->status = NavRequest::RequestStatus::Complete;
    return request;
}

std::shared_ptr<eng::AnimationClip> WalkWorld::Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->SetLength(length);
    if (loop) clip->wrapMode = eng::ClipWrapMode::Loop;
    return clip;
}
