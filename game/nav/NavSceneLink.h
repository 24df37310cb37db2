#pragma once
// How navigation reaches the scene root. The root's library builds on this
// one (it holds the navigation service), so the root hands navigation these
// queries when its library loads; until then, and without a live root, they
// answer none.
#include <functional>

namespace eng {
class GameObject;
class Transform;
}

class NavManager;

class NavSceneLink {
public:
    struct Queries {
        std::function<bool()> hasRoot;
        std::function<eng::Transform*()> panSpaceTransform;
        std::function<eng::GameObject*()> player;
        std::function<NavManager*()> sceneNavManager;
    };
    static void Install(Queries queries);
    static const Queries& installed();

    // Whether a scene root is live.
    static bool HasRoot();
    // Its pan-space transform, or none.
    static eng::Transform* PanSpaceTransform();
    // Its heroine object, or none.
    static eng::GameObject* Player();
    // Its navigation service, or none.
    static NavManager* SceneNavManager();
};
