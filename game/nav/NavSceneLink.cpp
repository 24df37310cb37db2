/*
 * Keeps one set of callbacks and forwards each question about the scene to it. Install replaces
 * the whole set; a callback left empty answers false or null.
 */
#include "game/nav/NavSceneLink.h"

#include <utility>

namespace {

NavSceneLink::Queries& Installed() {
    // Built on first use, so Install can run during another library's static initialisation.
    static NavSceneLink::Queries queries;
    return queries;
}

template <class R, class F>
R Ask(const F& query, R none) {
    return query ? query() : none;
}

} // namespace

void NavSceneLink::Install(Queries queries) { Installed() = std::move(queries); }

const NavSceneLink::Queries& NavSceneLink::installed() { return Installed(); }

bool NavSceneLink::HasRoot() { return Ask(Installed().hasRoot, false); }

eng::Transform* NavSceneLink::PanSpaceTransform() {
    return Ask<eng::Transform*>(Installed().panSpaceTransform, nullptr);
}

eng::GameObject* NavSceneLink::Player() { return Ask<eng::GameObject*>(Installed().player, nullptr); }

NavManager* NavSceneLink::SceneNavManager() { return Ask<NavManager*>(Installed().sceneNavManager, nullptr); }
