#pragma once
// How navigation reaches the scene root. The scene root's library builds on
// this one (it holds the navigation service), so navigation cannot call it;
// it finds the live root by its registered type name instead and reads its
// reference fields through the type registry.
namespace eng {
class Behaviour;
class GameObject;
class Transform;
}

class NavManager;

class NavSceneLink {
public:
    // The live scene root (a "GameScene" that has awoken), or none.
    static eng::Behaviour* Root();
    // Its pan-space transform, or none.
    static eng::Transform* PanSpaceTransform();
    // Its heroine object, or none.
    static eng::GameObject* Player();
    // Its navigation service, or none.
    static NavManager* SceneNavManager();
};
