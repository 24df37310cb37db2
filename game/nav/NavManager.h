#pragma once
// The scene's navigation service: it owns the brush graph and the route
// search and is where the rest of the game meets navigation.
//
// - Reconfiguration: whatever moves level pieces calls
//   NotifyReconfigurationBegan when a move starts and
//   NotifyReconfigurationEnded when it ends; the next update with the count
//   at 0 rescans the links, restarts route plans in progress and recomputes
//   the heroine's reachable set. One end closes every begin before it.
// - Route requests: a walker's input queues a NavRequest; the service moves
//   the first unfinished request one step per frame (start, then complete).
//   A request whose start or end brush is not part of the graph is answered
//   at once with no route, logged and marked `cannotStart`.
// - Spatial queries: the brush below a pan point, the brushes in a box, and
//   whether two brushes are still joined now that pieces may have moved.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/nav/NavAStar.h"
#include "game/nav/NavAccessFlags.h"
#include "game/nav/NavBrushGraph.h"
#include "game/nav/NavPanSpace.h"
#include "game/nav/NavRequest.h"
#include "game/nav/RestrictiveNavZone.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
class Transform;
}

class NavBoundaryComponent;
class NavBrushComponent;

class NavManager : public eng::Behaviour {
public:
    // Pan distance within which a link's two ends still count as joined.
    static constexpr float DefaultConnectionTolerance = 0.316f;

    bool drawSearchDebug = false;
    std::vector<RestrictiveNavZone> zoneRestrictions;
    // World-length margin by which brush rectangles grow for tap picking.
    float extraNavTouchArea = 0.0f;
    // Moves begun since the last end. Drag handles and the totem change it
    // (and the flag below) directly as well.
    int _reconfigurationCount = 0;
    // A rescan is due as soon as the count is 0 or less.
    bool _scanWhenReady = false;

    // Builds the graph, the search nodes, the first (static) links and places
    // the walkers. Once per scene; later calls do nothing.
    void Init();
    bool initialised() const { return _initialised; }

    void NotifyReconfigurationBegan(eng::GameObject* rootObject = nullptr);
    void NotifyReconfigurationEnded();
    int ReconfigurationCount() const { return _reconfigurationCount; }

    // Rescans now, then recomputes the heroine's reachable set.
    void ScanAllConnections();
    // InitNav on every walker of the scene.
    void InitAllCharacters();
    // Marks the brushes the heroine can reach from startBrush (nothing
    // changes without one).
    void UpdatePlayerAccessibility(NavBrushComponent* startBrush);

    // Appends the request to the queue (again, when it is already there).
    void AddRequest(std::shared_ptr<NavRequest> request);
    // Ends a request in Processing as Complete, then removes its first entry.
    void RemoveRequest(const NavRequest* request);
    // A request in Processing goes back to Pending, its search cancelled.
    void ResetRoutePlan(NavRequest* request);
    // Rebuilds the neighbourhoods and starts the search of the request.
    void StartRoutePlan(NavRequest* request);
    const std::vector<std::shared_ptr<NavRequest>>& navRequests() const { return _navRequests; }

    // The brush under a pan point (searched from 0.5 nearer the viewer, with
    // the extra touch margin); with touchableOnly a brush that moved more
    // than 1 since the last rescan is refused.
    NavBrushComponent* FindNavBrushBelowPanPoint(eng::Vector3 point, bool touchableOnly);
    // Whether a usable link from A to B still has its two ends within the
    // tolerance of each other on screen; false when B is discarded.
    bool TestNavBrushesAreStillConnected(const NavBrushComponent* brushA, const NavBrushComponent* brushB,
                                         float connectionTolerance = DefaultConnectionTolerance);
    std::vector<NavBrushComponent*> FindNavBrushesInRegion(const eng::Transform* position, eng::Vector3 size);
    std::vector<NavBrushComponent*> FindNavBrushesInRegion(const eng::Transform* position, float sizeX, float sizeY,
                                                           float sizeZ) {
        return FindNavBrushesInRegion(position, eng::Vector3(sizeX, sizeY, sizeZ));
    }
    // True when a zone restriction names the brush's zone and shares a bit with objectFlag.
    bool IsNavRestricted(NavAccessFlags objectFlag, const NavBrushComponent* brush) const;
    void VisitBrushForAccessibility(NavBrushComponent* brush);
    void BakeNav() { UpdateChunks(); }
    // Numbers the active chunks 1, 2, ... and stamps the number into every
    // brush below each (inactive ones included).
    void UpdateChunks();
    // Debug aid: whether the join test accepts the pair.
    bool TestConnection(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB);
    const std::vector<NavAStarNode*>* GetAStarVisitedList() const { return _aStar.visitedList(); }

    NavBrushGraph& graph() { return _graph; }
    NavAStar& aStar() { return _aStar; }

    // The scene root's navigation service, else the first one in the scene.
    static NavManager* ForScene();
    // The scene root's pan space (identity without one), viewed from the main camera.
    static NavPanSpace ScenePanSpace();

    // Where the heroine's object comes from; the scene root's player by default.
    std::function<eng::GameObject*()> playerProvider;

    NavManager();
    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<NavManager>& t);

private:
    void ResetProcessingRequests();

    std::vector<std::shared_ptr<NavRequest>> _navRequests;
    NavBrushGraph _graph;
    NavAStar _aStar;
    eng::Ref<eng::Component> _characterLocomotion;
    bool _initialised = false;
};
