/*
 * Keeps links, the heroine's reachable set and queued route requests up to date from one Update
 * per frame. A due rescan runs first, so the request served after it is planned on fresh links.
 * All requests share the single search in _aStar, which is why whatever rescans or refills the
 * reachable set first puts a request in Processing back to Pending. Completed requests stay in the
 * queue and are skipped until RemoveRequest takes them out.
 */
#include "game/nav/NavManager.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/nav/INavWalker.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavChunk.h"
#include "game/nav/NavSceneLink.h"

using namespace eng;

// The lambda asks the scene link at each call, so a player that appears later is still found.
NavManager::NavManager() : playerProvider([] { return NavSceneLink::Player(); }) {}

NavManager* NavManager::ForScene() {
    if (NavManager* m = NavSceneLink::SceneNavManager()) return m;
    return FindObjectOfType<NavManager>();
}

// Built anew at each call; loops should take it once, as TestNavBrushesAreStillConnected does.
NavPanSpace NavManager::ScenePanSpace() { return NavPanSpace::Of(NavSceneLink::PanSpaceTransform()); }

void NavManager::Init() {
    if (_initialised) return;
    // Set before the scan, because ScanAllConnections calls Init while this is false and the two
    // would recurse.
    _initialised = true;
    _graph.Init();
    // The nodes must exist before the scan, whose flood fill refuses a start brush without one.
    _aStar.AddNodesForBrushes(_graph.allBrushes());
    // Still raised when Init ends, so the next Update with no move open scans again, by then with
    // walkers that have been through InitNav.
    _scanWhenReady = true;
    ScanAllConnections();
    InitAllCharacters();
}

void NavManager::NotifyReconfigurationBegan(GameObject*) { ++_reconfigurationCount; }

void NavManager::NotifyReconfigurationEnded() {
    // Set to 0, not decremented: three begins and one end give 0. An end without a begin still
    // asks for a rescan, which waits for the next Update.
    _reconfigurationCount = 0;
    _scanWhenReady = true;
}

void NavManager::ResetProcessingRequests() {
    for (auto& r : _navRequests)
        if (r->status == NavRequest::RequestStatus::Processing) ResetRoutePlan(r.get());
}

void NavManager::ScanAllConnections() {
    if (!_initialised) Init();
    _graph.UpdateLinks();
    GameObject* player = playerProvider ? playerProvider() : nullptr;
    if (!player) return;
    // The walker found is remembered for later scans; the components are searched again only when
    // the reference is empty.
    if (!_characterLocomotion)
        for (auto& c : player->components())
            if (!c->IsDestroyed() && dynamic_cast<INavWalker*>(c.get())) {
                _characterLocomotion = c.get();
                break;
            }
    if (auto* walker = dynamic_cast<INavWalker*>(_characterLocomotion.get()))
        UpdatePlayerAccessibility(walker->GetLastValidBrush());
}

void NavManager::InitAllCharacters() {
    for (Behaviour* b : FindObjectsOfType<Behaviour>(false))
        if (auto* walker = dynamic_cast<INavWalker*>(b)) walker->InitNav();
}

// Clears every brush's mark, then lets the flood fill set it on those it visits. Both early
// returns come before the clearing, so the previous set survives them.
void NavManager::UpdatePlayerAccessibility(NavBrushComponent* startBrush) {
    if (!startBrush) return;
    if (!_aStar.NodeOf(startBrush)) {
        D::Error("The heroine's brush is not part of the navigation graph; her reachable set is kept", startBrush);
        return;
    }
    // A plan in progress would make the fill refuse to run; the plan is
    // restarted instead, on the links the fill sees.
    if (_aStar.isSearching()) {
        ResetProcessingRequests();
        // Also ends a search that no queued request in Processing accounts for.
        _aStar.CancelQuery();
    }
    for (auto& ref : _graph.allBrushes())
        if (NavBrushComponent* b = ref.get()) b->SetIsAccessibleByPlayer(false);
    _aStar.UpdateConnectivity();
    _aStar.FloodFill(startBrush, kPlayerReachMask, [this](NavBrushComponent* b) { VisitBrushForAccessibility(b); });
}

void NavManager::VisitBrushForAccessibility(NavBrushComponent* brush) {
    if (brush) brush->SetIsAccessibleByPlayer(true);
}

// ---- requests --------------------------------------------------------------

void NavManager::AddRequest(std::shared_ptr<NavRequest> request) {
    // Nulls are dropped here, so the loops over the queue can dereference entries untested.
    if (request) _navRequests.push_back(std::move(request));
}

void NavManager::RemoveRequest(const NavRequest* request) {
    if (!request) return;
    auto it = std::find_if(_navRequests.begin(), _navRequests.end(), [&](auto& r) { return r.get() == request; });
    if (it == _navRequests.end()) return;
    NavRequest* r = it->get();
    if (r->status == NavRequest::RequestStatus::Processing) {
        ResetRoutePlan(r);
        // ResetRoutePlan has just set Pending; Complete tells an owner that still holds the
        // request not to wait. It is written before the erase, which may release the last
        // reference.
        r->status = NavRequest::RequestStatus::Complete;
    }
    _navRequests.erase(it);
}

void NavManager::ResetRoutePlan(NavRequest* request) {
    if (!request || request->status != NavRequest::RequestStatus::Processing) return;
    _aStar.CancelQuery();
    request->status = NavRequest::RequestStatus::Pending;
}

// Leaves the status alone: the caller must set Processing, or ResetRoutePlan will not cancel this
// search.
void NavManager::StartRoutePlan(NavRequest* request) {
    if (!request) return;
    _aStar.UpdateConnectivity();
    _aStar.StartQuery(request->startBrush.get(), request->endBrush.get(), request->accessMask);
}

void NavManager::Start() { Init(); }

// Serves one request per call. A plannable request is started in one frame and advanced from the
// next, so it needs at least two calls; one without nodes is completed in its first.
void NavManager::Update() {
    _aStar.SetDrawSearchDebug(drawSearchDebug);
    if (_reconfigurationCount <= 0 && _scanWhenReady) {
        ResetProcessingRequests();
        ScanAllConnections();
        // Lowered after the scan, since a scan that has to run Init raises the flag again.
        _scanWhenReady = false;
    }
    auto it = std::find_if(_navRequests.begin(), _navRequests.end(),
                           [](auto& r) { return r->status != NavRequest::RequestStatus::Complete; });
    if (it == _navRequests.end()) return;
    // Hold the request: serving it may run code that changes the queue.
    std::shared_ptr<NavRequest> request = *it;
    if (request->status == NavRequest::RequestStatus::Pending) {
        NavBrushComponent* start = request->startBrush.get();
        NavBrushComponent* end = request->endBrush.get();
        if (!_aStar.NodeOf(start) || !_aStar.NodeOf(end)) {
            // It could never be planned; answering "no route" keeps the
            // queue moving for the requests behind it.
            D::Error("NavRequest needs a start and an end brush of the navigation graph; it is answered with no route:",
                     start, end);
            request->route.clear();
            request->cannotStart = true;
            request->status = NavRequest::RequestStatus::Complete;
            return;
        }
        request->cannotStart = false;
        StartRoutePlan(request.get());
        request->status = NavRequest::RequestStatus::Processing;
        return;
    }
    // Processing.
    if (!_aStar.isSearching()) {
        // Its search was cancelled by something else: plan it again.
        request->status = NavRequest::RequestStatus::Pending;
        return;
    }
    // On false the request stays in Processing and is advanced again next frame. On true the
    // result is walked backwards, so a search list of C, B, A is appended as A, B, C; without a
    // result nothing is appended.
    if (!_aStar.AdvanceQuery(INT_MAX)) return;
    // The search lists the route end first; each node goes to the front.
    if (const auto* route = _aStar.route())
        for (auto n = route->rbegin(); n != route->rend(); ++n) request->route.push_back((*n)->brush);
    request->status = NavRequest::RequestStatus::Complete;
}

// ---- queries ---------------------------------------------------------------

NavBrushComponent* NavManager::FindNavBrushBelowPanPoint(Vector3 point, bool touchableOnly) {
    NavBrushComponent* brush =
        _graph.FindTopBrushBelowPanPoint(point - Vector3(0.0f, 0.0f, 0.5f), touchableOnly, extraNavTouchArea);
    // The graph answers from stored positions, so the brush's present place is compared with its
    // stored one. The distance is squared: a shift of (0.6, 0.8, 0) gives 1.0 and passes, (0.8,
    // 0.8, 0) gives 1.28 and is refused. Without a root the check is skipped, as there is no
    // pan-space transform to convert with.
    if (brush && touchableOnly && NavSceneLink::HasRoot()) {
        Vector3 now = ScenePanSpace().WorldToPan(brush->transform()->position());
        Vector3 d = now - brush->panSpacePos();
        if (glm::dot(d, d) > 1.0f) return nullptr;
    }
    return brush;
}

bool NavManager::TestNavBrushesAreStillConnected(const NavBrushComponent* brushA, const NavBrushComponent* brushB,
                                                 float connectionTolerance) {
    if (!brushA || !brushB || brushB->discarded) return false;
    NavPanSpace pan = ScenePanSpace();
    const float tol2 = connectionTolerance * connectionTolerance;
    for (auto& ref : brushA->boundaries()) {
        NavBoundaryComponent* b = ref.get();
        if (!b) continue;
        for (NavBrushLink* link : b->links) {
            if (!HasAnyFlag(link->flags, NavAccessFlags::NotBlocked)) continue;
            NavBoundaryComponent* other = link->GetOtherBoundary(b);
            if (!other || other->parentBrush() != brushB) continue;
            // Only pan x and y are compared, so ends far apart in depth still count when they line
            // up on screen. With the default tolerance the limit is about 0.1 squared: an offset
            // of (0.3, 0) gives 0.09 and joins, (0.3, 0.2) gives 0.13 and does not.
            Vector3 pa = pan.WorldToPan(b->transform()->position());
            Vector3 pb = pan.WorldToPan(other->transform()->position());
            float dx = pa.x - pb.x, dy = pa.y - pb.y;
            if (dx * dx + dy * dy <= tol2) return true;
        }
    }
    return false;
}

std::vector<NavBrushComponent*> NavManager::FindNavBrushesInRegion(const Transform* position, Vector3 size) {
    // Lets callers ask before Start has run; once initialised it costs nothing.
    Init();
    return _graph.FindBrushesInRegion(position, size);
}

// A zone may appear in several entries; one match is enough to restrict it.
bool NavManager::IsNavRestricted(NavAccessFlags objectFlag, const NavBrushComponent* brush) const {
    if (!brush) return false;
    for (const RestrictiveNavZone& z : zoneRestrictions)
        if (z.zone == brush->zone && HasAnyFlag(z.accessors, objectFlag)) return true;
    return false;
}

// Numbers follow the order in which the chunks are found. A brush below two nested chunks keeps
// the number of the one visited last.
void NavManager::UpdateChunks() {
    int number = 0;
    for (NavChunk* chunk : FindObjectsOfType<NavChunk>(false)) {
        chunk->index = ++number;
        for (NavBrushComponent* b : chunk->gameObject()->GetComponentsInChildren<NavBrushComponent>(true))
            b->chunkIndex = number;
    }
}

bool NavManager::TestConnection(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB) {
    return _graph.DebugLink(boundaryA, boundaryB);
}

void NavManager::Reflect(TypeBuilder<NavManager>& t) {
    t.Base<Behaviour>()
        .Field("drawSearchDebug", &NavManager::drawSearchDebug)
        .Field("zoneRestrictions", &NavManager::zoneRestrictions)
        .Field("extraNavTouchArea", &NavManager::extraNavTouchArea);
}
ENG_REGISTER_TYPE(NavManager);
