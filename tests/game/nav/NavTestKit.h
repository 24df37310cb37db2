#pragma once
// Small scenes for the navigation tests: tiles with boundaries, a graph or
// a navigation service over them (pan space is world space unless a test
// gives a scene root), and a walker standing in for the heroine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NavTestLevels.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/INavWalker.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushGraph.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"
#include "game/nav/NavSceneLink.h"

namespace navtest {

// A walker standing in for the heroine (the real walkers implement the same interface).
class TestWalker : public eng::Behaviour, public INavWalker {
public:
    NavBrushComponent* standingOn = nullptr;
    int initNavCalls = 0;
    int linksWhenPlaced = -1;
    void InitNav() override {
        ++initNavCalls;
        if (NavManager* nav = NavManager::ForScene()) linksWhenPlaced = nav->graph().staticLinkCount();
    }
    NavBrushComponent* GetLastValidBrush() const override { return standingOn; }
};

inline NavBrushLink* LinkBetween(NavBrushComponent* a, NavBrushComponent* b) { return a->GetLinkToBrush(b); }
inline bool Linked(NavBrushComponent* a, NavBrushComponent* b) { return a->GetLinkToBrush(b) != nullptr; }
inline int FlagsBetween(NavBrushComponent* a, NavBrushComponent* b) {
    NavBrushLink* l = a->GetLinkToBrush(b);
    return l ? static_cast<int>(l->flags) : -1;
}
inline int LinkCount(NavBrushComponent* b) {
    int n = 0;
    for (auto& ref : b->boundaries()) n += static_cast<int>(ref->links.size());
    return n;
}

// A graph built over the given brushes, with pan space equal to world space.
inline std::unique_ptr<NavBrushGraph> MakeGraph(const std::vector<NavBrushComponent*>& brushes,
                                               const std::vector<NavBlockerPlane*>& planes = {},
                                               const std::vector<NavBlockerVolume*>& volumes = {}) {
    auto g = std::make_unique<NavBrushGraph>();
    g->panSpaceProvider = [] { return NavPanSpace{}; };
    g->Init(brushes, planes, volumes);
    return g;
}

// Two rescans: the static links, then the dynamic ones.
inline void Rescan2(NavBrushGraph& g) {
    g.UpdateLinks();
    g.UpdateLinks();
}

// The service of the scene, on its own object.
inline NavManager* MakeNavManager() { return eng::GameObject::Create("NavManager")->AddComponent<NavManager>(); }

inline void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// Stands in for a level's scene root while it lives: what navigation asks of
// the root (is there one, its pan space, heroine and navigation service).
class FakeSceneRoot {
public:
    FakeSceneRoot() : _saved(NavSceneLink::installed()) {
        NavSceneLink::Install({[] { return true; }, [this] { return panSpace; }, [this] { return player; },
                               [this] { return nav; }});
    }
    ~FakeSceneRoot() { NavSceneLink::Install(_saved); }
    FakeSceneRoot(const FakeSceneRoot&) = delete;
    FakeSceneRoot& operator=(const FakeSceneRoot&) = delete;

    eng::Transform* panSpace = nullptr;
    eng::GameObject* player = nullptr;
    NavManager* nav = nullptr;

private:
    NavSceneLink::Queries _saved;
};

} // namespace navtest
