/*
 * Finds routes and reachable brushes over nodes held in one vector. AddNodesForBrushes makes the
 * nodes, UpdateConnectivity then points each at its run of neighbour records, and only after that
 * can StartQuery with AdvanceQuery, or FloodFill, get beyond the start. Both searches share the
 * flags on the nodes, the closed list and _isSearching, so one runs at a time; _endNode tells them
 * apart, being null during a flood. NavEpoch counts decide when cached boundaries and neighbour
 * lists are stale.
 */
#include "game/nav/NavAStar.h"

#include <algorithm>

#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushGraph.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavEpoch.h"
#include "game/nav/NavLinkList.h"

using namespace eng;

namespace {
// Min-heap order: lower f first; equal f, the node that entered the open list first.
struct Later {
    // The standard heap functions keep the greatest element in front, so this answers true when a
    // should come out after b. Between {f 5, seq 2} and {f 5, seq 1}, seq 1 comes out first.
    template <class E>
    bool operator()(const E& a, const E& b) const {
        if (a.f != b.f) return a.f > b.f;
        return a.seq > b.seq;
    }
};
} // namespace

void NavAStarNode::Init(NavBrushComponent* b) {
    brush = b;
    const Rect& r = b->panSpaceBoundingRect();
    panSpacePos = Vector3(r.xMin() + r.width / 2, r.yMin() + r.height / 2, 0.0f);
    _neighbours = nullptr;
    _neighbourCount = 0;
}

// ---- nodes and neighbourhoods ----------------------------------------------

void NavAStar::ClearNodes() {
    // The neighbour pool is kept for reuse; its records still point at the old nodes, and dropping
    // this flag makes the next UpdateConnectivity overwrite them.
    _connectivityBuilt = false;
    _allNodes.clear();
    _brushMap.clear();
    _graphToNode.clear();
    _boundaryCache.clear();
    _storeCache.clear();
    _cacheEpoch = 0;
    _openHeap.clear();
    _closedList.clear();
    _touchedList.clear();
    _floodQueue.clear();
    _visitedList.clear();
    _route.clear();
    _hasRoute = false;
    _isSearching = false;
    _startNode = _endNode = nullptr;
    _hasNodes = false;
}

void NavAStar::AddNodesForBrushes(const std::vector<Ref<NavBrushComponent>>& brushes) {
    std::vector<NavBrushComponent*> raw;
    raw.reserve(brushes.size());
    for (auto& b : brushes) raw.push_back(b.get());
    AddNodesForBrushes(raw);
}

void NavAStar::AddNodesForBrushes(const std::vector<NavBrushComponent*>& brushes) {
    ClearNodes();
    _hasNodes = true;
    _allNodes.reserve(brushes.size());
    for (NavBrushComponent* b : brushes) {
        if (!b || _brushMap.count(b)) continue;
        _allNodes.emplace_back();
        _allNodes.back().Init(b);
    }
    // Node addresses are taken only once the vector has stopped growing, because a reallocation
    // would leave the map with dangling pointers.
    for (std::size_t i = 0; i < _allNodes.size(); ++i) {
        NavBrushComponent* b = _allNodes[i].brush.get();
        _brushMap[b] = &_allNodes[i];
        if (b->_graphIndex >= 0) {
            // Graph indices may have gaps: if the first is 5, the table grows to six slots and 0
            // to 4 hold -1, meaning no node here.
            if (static_cast<std::size_t>(b->_graphIndex) >= _graphToNode.size())
                _graphToNode.resize(static_cast<std::size_t>(b->_graphIndex) + 1, -1);
            _graphToNode[static_cast<std::size_t>(b->_graphIndex)] = static_cast<int>(i);
        }
    }
    _neighbourPool.reserve(_allNodes.size() * 4);
}

NavAStarNode* NavAStar::NodeOf(const NavBrushComponent* brush) {
    if (!brush) return nullptr;
    auto it = _brushMap.find(brush);
    return it == _brushMap.end() ? nullptr : it->second;
}

void NavAStar::RefreshCaches() {
    if (_cacheEpoch == NavEpoch::edited()) return;
    _cacheEpoch = NavEpoch::edited();
    _boundaryCache.clear();
    _storeCache.clear();
    for (NavAStarNode& n : _allNodes) {
        // Boundaries of all nodes lie end to end, each node owning a half-open range: three
        // boundaries then two give 0..3 and 3..5. A node whose brush is gone gets an empty range.
        n._boundaryBegin = static_cast<int>(_boundaryCache.size());
        NavBrushComponent* b = n.brush.get();
        if (b)
            for (auto& ref : b->boundaries())
                if (NavBoundaryComponent* bc = ref.get()) {
                    _boundaryCache.push_back(bc);
                    _storeCache.push_back(bc->links.store());
                }
        n._boundaryEnd = static_cast<int>(_boundaryCache.size());
        n._teleporter = b && b->hasPermanentConnections();
    }
}

NavAStarNode::Neighbour& NavAStar::GetNeighbourFromPool() {
    // Records are counted rather than erased, so a rebuild reuses the memory. Growth here can move
    // the whole pool.
    if (static_cast<std::size_t>(_neighbourPoolUseCount) == _neighbourPool.size()) _neighbourPool.emplace_back();
    return _neighbourPool[static_cast<std::size_t>(_neighbourPoolUseCount++)];
}

NavAStarNode* NavAStar::OtherEnd(const NavBrushLink* link, const NavBoundaryComponent* from) {
    // While nothing was destroyed since the link was made, the ends the
    // graph recorded are the link's ends; otherwise ask the handles.
    const bool identityValid = link->_epoch == NavEpoch::destroyed() && link->_endIdentity[0];
    if (!identityValid) {
        NavBoundaryComponent* other = link->GetOtherBoundary(from);
        return other ? NodeOf(other->parentBrush()) : nullptr;
    }
    int k;
    if (link->_endIdentity[0] == from) k = 1;
    else if (link->_endIdentity[1] == from) k = 0;
    else return nullptr;
    // A recorded graph index avoids the hash lookup; one that maps to no node means the other
    // brush is outside this search's set. A negative index falls back to the boundary's parent
    // brush.
    int g = link->_endBrush[static_cast<std::size_t>(k)];
    if (g >= 0) {
        if (static_cast<std::size_t>(g) < _graphToNode.size() && _graphToNode[static_cast<std::size_t>(g)] >= 0)
            return &_allNodes[static_cast<std::size_t>(_graphToNode[static_cast<std::size_t>(g)])];
        return nullptr;
    }
    NavBoundaryComponent* other = link->boundaries[static_cast<std::size_t>(k)].get();
    return other ? NodeOf(other->parentBrush()) : nullptr;
}

void NavAStar::UpdateConnectivity() {
    // Must come first: the rebuild below walks the boundary ranges and link lists this sets.
    RefreshCaches();
    if (_connectivityBuilt && _builtLinks == NavEpoch::links() && _builtEdited == NavEpoch::edited() &&
        _builtDestroyed == NavEpoch::destroyed())
        return;
    _connectivityBuilt = true;
    _builtLinks = NavEpoch::links();
    _builtEdited = NavEpoch::edited();
    _builtDestroyed = NavEpoch::destroyed();
    _neighbourPoolUseCount = 0;
    for (NavAStarNode& n : _allNodes) {
        n._neighbourBegin = _neighbourPoolUseCount;
        for (int i = n._boundaryBegin; i < n._boundaryEnd; ++i) {
            const NavBoundaryComponent* b = _boundaryCache[static_cast<std::size_t>(i)];
            const NavLinkStore* links = _storeCache[static_cast<std::size_t>(i)];
            for (std::size_t l = 0; l < links->size(); ++l) {
                NavBrushLink* link = links->data()[l];
                NavAStarNode::Neighbour& rec = GetNeighbourFromPool();
                rec.link = link;
                // May be null when the link leads outside the node set; the searches skip such
                // records.
                rec.node = OtherEnd(link, b);
            }
        }
        n._neighbourCount = _neighbourPoolUseCount - n._neighbourBegin;
    }
    // Pointers are set in a second pass because the pool may have moved while it grew; until then
    // only the offsets can be relied on.
    for (NavAStarNode& n : _allNodes) n._neighbours = _neighbourPool.data() + n._neighbourBegin;
}

// ---- search ----------------------------------------------------------------

bool NavAStar::IsNodePartOfTeleporter(const NavAStarNode* node) {
    const NavBrushComponent* b = node ? node->brush.get() : nullptr;
    return b && b->hasPermanentConnections();
}

void NavAStar::CalcHeuristics(NavAStarNode* node, NavAStarNode* parent, NavAStarNode* target) {
    float g = parent->g + glm::length(node->panSpacePos - parent->panSpacePos);
    float h = glm::length(target->panSpacePos - node->panSpacePos);
    float f = g + h;
    // A node without a parent takes the new values even if its old f, left by an earlier search,
    // is lower. Otherwise only a lower f counts: parent g 3, step 2 and 4 left give f 9, which
    // replaces 10 but not 8. The caller sets searchParent.
    if (!node->searchParent || f < node->f) {
        node->g = g;
        node->h = h;
        node->f = f;
    }
}

NavAStarNode* NavAStar::FindBestNodeInList(const std::vector<NavAStarNode*>& list) {
    NavAStarNode* best = nullptr;
    for (NavAStarNode* n : list)
        if (!best || n->f < best->f) best = n;
    return best;
}

std::vector<NavAStarNode*> NavAStar::CreateRoute(NavAStarNode* start, NavAStarNode* end) const {
    std::vector<NavAStarNode*> route;
    // Bounds the walk to one step per node plus one, so a loop in the parents could not run for
    // ever.
    std::size_t guard = _allNodes.size() + 1;
    for (NavAStarNode* n = end; n && guard-- > 0; n = n->searchParent) {
        route.push_back(n);
        if (n == start) break;
    }
    return route;
}

void NavAStar::Touch(NavAStarNode* n) {
    if (n->_touched) return;
    n->_touched = true;
    _touchedList.push_back(n);
}

void NavAStar::ResetOpenList() {
    for (NavAStarNode* n : _touchedList) {
        n->searchParent = nullptr;
        n->_open = n->_closed = n->_touched = false;
    }
    _touchedList.clear();
    _openHeap.clear();
    _closedList.clear();
    _floodQueue.clear();
    _floodHead = 0;
}

void NavAStar::Open(NavAStarNode* n) {
    Touch(n);
    n->_open = true;
    n->_seq = ++_seqCounter;
    _openHeap.push_back({n->f, n->_seq, n});
    std::push_heap(_openHeap.begin(), _openHeap.end(), Later{});
}

NavAStarNode* NavAStar::PopBest() {
    while (!_openHeap.empty()) {
        std::pop_heap(_openHeap.begin(), _openHeap.end(), Later{});
        OpenEntry e = _openHeap.back();
        _openHeap.pop_back();
        // An entry whose node has since been closed, or whose f has since
        // been lowered (a newer entry stands for it), is stale.
        if (!e.node->_open || e.f != e.node->f) continue;
        return e.node;
    }
    return nullptr;
}

void NavAStar::SetDrawSearchDebug(bool value) {
    if (value == _drawSearchDebug) return;
    _drawSearchDebug = value;
    _visitedList.clear();
}

void NavAStar::StartQuery(NavBrushComponent* start, NavBrushComponent* end, NavAccessFlags accessMask) {
    ResetOpenList();
    _hasRoute = false;
    _route.clear();
    _visitedList.clear();
    if (!start || !end) return;
    NavAStarNode* s = NodeOf(start);
    NavAStarNode* e = NodeOf(end);
    if (!s || !e) {
        D::Error("Route search between brushes that are not both part of the navigation graph:", start, end);
        return;
    }
    _isSearching = true;
    _startNode = s;
    _endNode = e;
    _accessMask = accessMask;
    s->g = 0.0f;
    // As its own parent the start is zero distance away, so its f is the straight distance to the
    // end.
    CalcHeuristics(s, s, e);
    // The open list's order counts from each search's start.
    _seqCounter = 0;
    Open(s);
}

bool NavAStar::AdvanceQuery(int maxVisits) {
    if (!_isSearching || !_endNode) return false;
    RefreshCaches();
    // Running out of visits keeps the heap and flags as they are, so the next call carries on from
    // there.
    for (int visit = 0; visit < maxVisits; ++visit) {
        NavAStarNode* current = PopBest();
        if (!current) {
            _isSearching = false;
            _hasRoute = false;
            return true;
        }
        if (_drawSearchDebug) _visitedList.push_back(current);
        // Tested on leaving the heap, not on first sight, so a shorter way to the end found
        // meanwhile can still win.
        if (current == _endNode) {
            _route = CreateRoute(_startNode, _endNode);
            _hasRoute = true;
            _isSearching = false;
            return true;
        }
        current->_open = false;
        current->_closed = true;
        _closedList.push_back(current);
        // A teleporter is closed without opening its neighbours, so routes may stop at one but not
        // run through it; the test above has already accepted it if it is the end.
        if (current != _startNode && current->_teleporter) continue;
        for (const NavAStarNode::Neighbour& nb : current->neighbours()) {
            NavAStarNode* n = nb.node;
            // Mask 17 passes flags 17 or 63, but not 20, which lack bit 1.
            if (!n || n->_closed || !NavAccessAdmits(_accessMask, nb.link->flags)) continue;
            if (!n->searchParent) {
                CalcHeuristics(n, current, _endNode);
                n->searchParent = current;
                Open(n);
            } else if (n->_open) {
                // The node's h does not change, so a lower f means a shorter way in. The old heap
                // entry stays and PopBest discards it; reusing _seq keeps the node's place among
                // equal f values.
                float before = n->f;
                CalcHeuristics(n, current, _endNode);
                if (n->f < before) {
                    n->searchParent = current;
                    _openHeap.push_back({n->f, n->_seq, n});
                    std::push_heap(_openHeap.begin(), _openHeap.end(), Later{});
                }
            }
        }
    }
    return false;
}

// ---- flood fill ------------------------------------------------------------

void NavAStar::FloodFill(NavBrushComponent* startBrush, NavAccessFlags accessMask, const FloodFillVisitor& visitor) {
    if (!_hasNodes) return;
    // A flood would wipe the flags and heap of the unfinished route search.
    if (_isSearching) {
        D::Error("Illegal point to do flood fill");
        return;
    }
    ResetOpenList();
    _hasRoute = false;
    _route.clear();
    _visitedList.clear();
    NavAStarNode* s = NodeOf(startBrush);
    if (!s) {
        D::Error("Flood fill from a brush that is not part of the navigation graph:", startBrush);
        return;
    }
    _isSearching = true;
    _startNode = s;
    _endNode = nullptr;
    _accessMask = accessMask;
    Touch(s);
    s->_open = true;
    _floodQueue.push_back(s);
    // Each brush is visited at most once, so this budget always finishes.
    AdvanceFloodFill(std::max(kFloodFillBudget, static_cast<int>(_allNodes.size()) + 1), visitor);
}

bool NavAStar::AdvanceFloodFill(int maxVisits, const FloodFillVisitor& visitor) {
    if (!_isSearching || _endNode) return false;
    RefreshCaches();
    for (int visit = 0; visit < maxVisits; ++visit) {
        // The queue is read by a moving index and never popped, so reaching its size means nothing
        // is left.
        if (_floodHead == _floodQueue.size()) {
            _isSearching = false;
            return true;
        }
        NavAStarNode* current = _floodQueue[_floodHead++];
        current->_open = false;
        if (_drawSearchDebug) _visitedList.push_back(current);
        current->_closed = true;
        _closedList.push_back(current);
        // The start brush is reported too, and a teleporter is reported before the check below
        // stops the flood from passing it.
        if (visitor)
            if (NavBrushComponent* b = current->brush.get()) visitor(b);
        if (current != _startNode && current->_teleporter) continue;
        for (const NavAStarNode::Neighbour& nb : current->neighbours()) {
            NavAStarNode* n = nb.node;
            // A parent marks a node already queued; the start has none but is closed before its
            // neighbours are looked at.
            if (!n || n->_closed || !NavAccessAdmits(_accessMask, nb.link->flags) || n->searchParent) continue;
            n->searchParent = current;
            Touch(n);
            n->_open = true;
            _floodQueue.push_back(n);
        }
    }
    return false;
}
