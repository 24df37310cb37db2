#pragma once
// Route search over the brush graph: one search node per brush, neighbour
// lists rebuilt from the boundaries' current links before each search, A*
// with straight-line pan distances, and a breadth-first flood fill for the
// brushes a mover can reach. A link is usable by a mover whose mask has no
// bit outside the link's flags. Door and portal brushes (with a permanent
// connection) may start or end a route but are never passed through.
//
// The open list is a binary heap keyed by (f, order of entry into the open
// list): it expands nodes in exactly the order of a linear scan for the
// first node with the strictly lowest f, without the scan.
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/nav/NavAccessFlags.h"

class NavBrushComponent;
class NavBrushLink;
class NavBoundaryComponent;
class NavLinkStore;

class NavAStarNode {
public:
    struct Neighbour {
        NavAStarNode* node = nullptr;
        NavBrushLink* link = nullptr;
    };

    eng::Ref<NavBrushComponent> brush;
    // Centre of the brush's pan rectangle when the node was made, z = 0.
    eng::Vector3 panSpacePos{0.0f};
    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
    NavAStarNode* searchParent = nullptr;

    // The nodes one link away (once per link), as of the last rebuild.
    std::span<const Neighbour> neighbours() const { return {_neighbours, static_cast<std::size_t>(_neighbourCount)}; }

    void Init(NavBrushComponent* b);

private:
    friend class NavAStar;
    const Neighbour* _neighbours = nullptr;
    int _neighbourBegin = 0;
    int _neighbourCount = 0;
    int _boundaryBegin = 0, _boundaryEnd = 0;
    std::uint32_t _seq = 0;
    bool _teleporter = false;
    bool _open = false;
    bool _closed = false;
    bool _touched = false;
};

class NavAStar {
public:
    using FloodFillVisitor = std::function<void(NavBrushComponent*)>;
    static constexpr int kFloodFillBudget = 10000;

    NavAStar() = default;
    NavAStar(const NavAStar&) = delete;
    NavAStar& operator=(const NavAStar&) = delete;

    // One node per brush, in the given order. Drops any previous nodes.
    void AddNodesForBrushes(const std::vector<eng::Ref<NavBrushComponent>>& brushes);
    void AddNodesForBrushes(const std::vector<NavBrushComponent*>& brushes);
    void ClearNodes();
    // Rebuilds every node's neighbours from the current links (at once when
    // no link list, boundary or brush changed since the last rebuild).
    void UpdateConnectivity();
    // Makes the next UpdateConnectivity rebuild whatever changed.
    void InvalidateConnectivity() { _connectivityBuilt = false; }

    void StartQuery(NavBrushComponent* start, NavBrushComponent* end, NavAccessFlags accessMask);
    // Runs at most maxVisits expansions; true when the search is over (route
    // found or none exists), false when it is not running or not finished.
    bool AdvanceQuery(int maxVisits);
    void CancelQuery() { _isSearching = false; }

    void FloodFill(NavBrushComponent* startBrush, NavAccessFlags accessMask, const FloodFillVisitor& visitor);
    bool AdvanceFloodFill(int maxVisits, const FloodFillVisitor& visitor);

    static bool IsNodePartOfTeleporter(const NavAStarNode* node);
    void CalcHeuristics(NavAStarNode* node, NavAStarNode* parent, NavAStarNode* target);
    // The first node of the list with the strictly lowest f; none for an empty list.
    static NavAStarNode* FindBestNodeInList(const std::vector<NavAStarNode*>& list);
    // end, its searchParent, ... up to and including start.
    std::vector<NavAStarNode*> CreateRoute(NavAStarNode* start, NavAStarNode* end) const;
    // The next pool record, valid until the next call.
    NavAStarNode::Neighbour& GetNeighbourFromPool();
    // Empties the open and closed lists and clears the searchParent of every
    // node the last search touched (the only ones that can have one).
    void ResetOpenList();

    // The last route, end first; null when none was found.
    const std::vector<NavAStarNode*>* route() const { return _hasRoute ? &_route : nullptr; }
    // Every node taken for expansion, in order; null unless drawSearchDebug.
    const std::vector<NavAStarNode*>* visitedList() const { return _drawSearchDebug ? &_visitedList : nullptr; }
    bool drawSearchDebug() const { return _drawSearchDebug; }
    void SetDrawSearchDebug(bool value);
    bool isSearching() const { return _isSearching; }
    NavAccessFlags accessMask() const { return _accessMask; }
    const std::vector<NavAStarNode*>& closedList() const { return _closedList; }

    const std::vector<NavAStarNode>& allNodes() const { return _allNodes; }
    NavAStarNode* NodeOf(const NavBrushComponent* brush);

private:
    struct OpenEntry {
        float f;
        std::uint32_t seq;
        NavAStarNode* node;
    };
    void Open(NavAStarNode* n);
    NavAStarNode* PopBest();
    void Touch(NavAStarNode* n);
    void RefreshCaches();
    NavAStarNode* OtherEnd(const NavBrushLink* link, const NavBoundaryComponent* from);

    std::vector<NavAStarNode::Neighbour> _neighbourPool;
    int _neighbourPoolUseCount = 0;
    std::vector<NavAStarNode> _allNodes;
    std::vector<OpenEntry> _openHeap;
    std::vector<NavAStarNode*> _closedList;
    std::vector<NavAStarNode*> _visitedList;
    std::vector<NavAStarNode*> _touchedList;
    std::vector<NavAStarNode*> _floodQueue;
    std::size_t _floodHead = 0;
    std::unordered_map<const NavBrushComponent*, NavAStarNode*> _brushMap;
    std::vector<int> _graphToNode;
    // Each node's boundaries and their link lists, and whether each node is
    // a teleporter, as of NavEpoch::edited() == _cacheEpoch.
    std::vector<const NavBoundaryComponent*> _boundaryCache;
    std::vector<const NavLinkStore*> _storeCache;
    std::uint64_t _cacheEpoch = 0;
    // The counts the neighbour lists were built at: while none moved, a
    // rebuild would give the same lists.
    bool _connectivityBuilt = false;
    std::uint64_t _builtLinks = 0, _builtEdited = 0, _builtDestroyed = 0;
    bool _hasNodes = false;
    bool _isSearching = false;
    bool _drawSearchDebug = false;
    bool _hasRoute = false;
    NavAStarNode* _startNode = nullptr;
    NavAStarNode* _endNode = nullptr;
    NavAccessFlags _accessMask = NavAccessFlags::None;
    std::vector<NavAStarNode*> _route;
    std::uint32_t _seqCounter = 0;
};
