#pragma once
// Every brush of the scene in depth order, and the links between their
// boundaries, made in pan space so that pieces that only look joined on
// screen are joined. Links between two static brushes are made once; all
// others are thrown away and made again at each rescan.
//
// The links are exactly those of testing every pair of brushes in turn (the
// nearer brush of a pair first, pairs in depth order, boundaries in order),
// at about N log N instead of N squared:
// - Two boundaries join only within the join distance on screen, so a grid
//   of boundaries over pan x-y finds every pair that can join; no other
//   pair would pass the tests.
// - A rescan plans those pairs in the grid's order, giving each every test
//   that does not read the links made so far, then commits them in the
//   pair-by-pair order, where only the test on existing links, the stairs rule
//   and the link itself remain. New links reach the boundaries' lists in
//   one pass at the end, each list in the order its links were made.
// The graph keeps compact copies of what the tests read: per brush what
// each rescan reads from it anyway, per boundary its pan state (which only
// its brush's CalculateNavState changes) and its zone and permanent
// connection (read again whenever NavEpoch::edited moves). Boundaries' link
// lists live in the graph's own storage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/nav/NavAccessFlags.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavLinkList.h"
#include "game/nav/NavPanSpace.h"

namespace eng {
class Transform;
}

class NavBoundaryComponent;
class NavBlockerPlane;
class NavBlockerVolume;

class SortedNavBrush {
public:
    explicit SortedNavBrush(NavBrushComponent* b) : brush(b) {}

    float depth = 0.0f;
    eng::Ref<NavBrushComponent> brush;
    bool visited = false;

private:
    friend class NavBrushGraph;
    int _index = -1; // in allBrushes
};

class NavBrushGraph {
public:
    static constexpr int kLinksPerBrush = 8;
    static constexpr int kMaxVolumeBlockers = 32;
    static constexpr int kPickRayHits = 100;

    NavBrushGraph();
    ~NavBrushGraph();
    NavBrushGraph(const NavBrushGraph&) = delete;
    NavBrushGraph& operator=(const NavBrushGraph&) = delete;

    // Builds the graph from the brushes, blocker planes and volumes on
    // active objects of the loaded scenes. Once; later calls do nothing.
    void Init();
    // The same from given lists (in that order).
    void Init(const std::vector<NavBrushComponent*>& brushes, const std::vector<NavBlockerPlane*>& planes,
              const std::vector<NavBlockerVolume*>& volumes);
    bool initialised() const { return _initialised; }

    // A rescan: clears the dynamic links, re-sorts, makes links, applies the
    // blocker volumes. The first one makes the static links only.
    void UpdateLinks();
    // Refreshes every brush's pan state and sorts both lists by depth.
    void SortBrushes();
    // Releases every dynamic link.
    void ClearLinks();
    // Takes a pool slot and joins the two boundaries; none when the pool is full.
    NavBrushLink* MakeLink(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB);
    // Drops one dynamic link from both its boundaries.
    void RemoveLink(NavBrushLink* link);
    // The geometric join test, with the boundary of the nearer brush first.
    bool CanConnect(NavBoundaryComponent* topBoundary, NavBoundaryComponent* otherBoundary, bool logFailures = false);
    NavAccessFlags GetLinkAccess(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB);
    // Brushes whose positions lie inside the box of `size` centred on the
    // transform, in its local space (faces included), nearest first.
    std::vector<NavBrushComponent*> FindBrushesInRegion(const eng::Transform* position, eng::Vector3 size);
    // Tap picking: the brush under a pan point (see NavManager::FindNavBrushBelowPanPoint).
    NavBrushComponent* FindTopBrushBelowPanPoint(eng::Vector3 point, bool touchableOnly, float extra);
    // The join test of one pair as a debug aid: whether CanConnect accepts
    // it with the nearer boundary first.
    bool DebugLink(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB);

    const std::vector<eng::Ref<NavBrushComponent>>& allBrushes() const { return _allBrushes; }
    const std::vector<SortedNavBrush*>& sortedBrushes() const { return _sortedBrushes; }
    const std::vector<SortedNavBrush*>& sortedDynamicBrushes() const { return _sortedDynamicBrushes; }
    const std::vector<eng::Ref<NavBlockerPlane>>& blockers() const { return _blockers; }
    const std::vector<eng::Ref<NavBlockerVolume>>& volumeBlockers() const { return _volumeBlockers; }
    bool hasGeneratedStaticLinks() const { return _hasGeneratedStaticLinks; }
    int staticLinkCount() const { return _staticLinkCount; }
    int dynamicLinkCount() const { return _dynamicLinkCount; }
    int staticTestCount() const { return _staticTestCount; }
    int dynamicTestCount() const { return _dynamicTestCount; }
    int linkPoolSize() const { return static_cast<int>(_links.size()); }
    const NavBrushLink& linkSlot(int index) const { return _links[static_cast<std::size_t>(index)]; }
    // Graph index of a brush, -1 when it is not part of this graph.
    int IndexOf(const NavBrushComponent* brush) const;

    // Where pan space comes from; the scene root's pan space by default.
    std::function<NavPanSpace()> panSpaceProvider;

private:
    struct BrushWorld {
        eng::Vector3 position{0.0f}, up{0.0f, 1.0f, 0.0f}, normal{0.0f};
    };
    struct BrushRec {
        NavBrushComponent* comp = nullptr;
        const eng::Transform* t = nullptr;
        int boundaryBegin = 0, boundaryEnd = 0;
        // Read from the brush at each rescan.
        bool active = false;
        bool isStatic = false;
        bool dynamicMember = false; // listed in sortedDynamicBrushes (fixed when built)
        NavBrushComponent::Type type = NavBrushComponent::Type::Flat;
        int chunk = 0;
        eng::Vector3 normal{0.0f, 1.0f, 0.0f};
        eng::Vector3 p{0.0f};
        eng::Quaternion q{1.0f, 0.0f, 0.0f, 0.0f};
        eng::Rect rect{};
        float depth = 0.0f;
        bool notFinite = false; // its pan state is not made of finite numbers: it gets no links
        bool anyPermanent = false; // some boundary has a permanent connection
        // The rotation and normal the axes below were computed from.
        bool axesValid = false;
        eng::Quaternion axesQ{1.0f, 0.0f, 0.0f, 0.0f};
        eng::Vector3 axesNormal{0.0f};
    };
    // A brush's world up axis and world normal, by graph index.
    struct Axes {
        eng::Vector3 up{0.0f, 1.0f, 0.0f};
        eng::Vector3 normal{0.0f};
    };
    // What the tests of a pair of brushes read, by sorted position.
    struct PosHot {
        eng::Rect rect{};
        eng::Vector3 p{0.0f};
        int chunk = 0;
        int graph = -1;
        unsigned char kind = 0; // present, static, dynamic member, active
    };
    struct alignas(64) BoundRec {
        // What the join test reads first.
        eng::Vector3 pan{0.0f};
        eng::Vector2 dir{0.0f};
        int zone = 0;
        int parent = -1;        // graph index of parentBrush, -1 when it has none in the graph
        bool front = false;
        bool permanent = false;
        NavBoundaryComponent* comp = nullptr;
        const eng::Transform* t = nullptr;
        NavLinkStore* store = nullptr;
        NavBrushComponent* parentComp = nullptr;
    };
    // Rarely read: the brush that lists a boundary record, and its world
    // position as read in this rescan.
    struct BoundCold {
        int owner = -1;
        std::uint32_t worldStamp = 0;
        eng::Vector3 worldPos{0.0f};
    };
    struct PlaneRec {
        const NavBlockerPlane* plane;
        eng::Matrix4x4 toLocal;
    };
    // What a link end needs: its list, its brush's graph index and, for
    // ends outside the graph, the brush found on the parent object.
    struct End {
        NavBoundaryComponent* comp = nullptr;
        NavLinkStore* store = nullptr;  // graph storage, or none
        int brush = -1;                 // graph index of parentBrush
        NavBrushComponent* resolved = nullptr;
        bool isStatic = false;          // the resolved brush is static
    };

    void RebuildStructure();
    void RefreshEdits();
    void RefreshBrushes();
    void PlanPairs(bool staticPass);
    bool PairTested(int topPos, int otherPos, bool staticPass);
    void PlanPair(int topPos, int t, int otherPos, int o, bool staticPass);
    int CellX(float x) const {
        double c = std::floor((static_cast<double>(x) - _gridX0) * _gridInvCell);
        return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(_gridW - 1)));
    }
    int CellY(float y) const {
        double c = std::floor((static_cast<double>(y) - _gridY0) * _gridInvCell);
        return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(_gridH - 1)));
    }
    void GenerateBrushLinks(int sortedIdx, bool doStaticLinks);
    // The join test: the part on the rescan's fixed data, the part on the
    // links made so far, and both.
    // (The record numbers are -1 for records read live.)
    bool JoinPure(BoundRec& top, BoundRec& other, int topRecord = -1, int otherRecord = -1);
    bool JoinView(BoundRec& top, BoundRec& other);
    bool CanConnectRec(BoundRec& top, BoundRec& other);
    // The stairs rule of the join: whether it applies to the top boundary
    // (CommitRemoveLeavingStairs removes the other boundary's links it names).
    bool StairsRuleApplies(BoundRec& top, int topRecord = -1);
    NavBrushLink* MakeLinkEnds(const End& a, const End& b, std::optional<NavAccessFlags> flags = std::nullopt);
    // The same for two ends known to have brushes, with their flags.
    NavBrushLink* MakeLinkCore(const End& a, const End& b, NavAccessFlags flags);
    NavAccessFlags LinkAccess(const End& a, const End& b);
    End EndOf(NavBoundaryComponent* b);
    End EndOf(const BoundRec& r);
    const BrushWorld WorldOfIndex(int index);
    BrushWorld WorldOfComp(NavBrushComponent* brush);
    eng::Vector3 WorldPosOf(const BoundRec& b, int record);
    BoundRec LiveRec(NavBoundaryComponent* b);
    int BoundIndexOf(const NavBoundaryComponent* b) const;
    NavBrushComponent* ResolveParentBrush(NavBoundaryComponent* b) const;
    void EraseFromEnds(NavBrushLink& link);
    void RelocateDynamicSlot(int from, int to);
    void NewStamp();
    static bool Intersects(const eng::Rect& a, const eng::Rect& b);

    std::vector<NavBrushLink> _links;
    int _staticLinkCount = 0;
    int _dynamicLinkCount = 0;
    std::vector<eng::Ref<NavBrushComponent>> _allBrushes;
    std::vector<SortedNavBrush> _entries;
    std::vector<SortedNavBrush*> _sortedBrushes;
    std::vector<SortedNavBrush*> _sortedDynamicBrushes;
    std::vector<eng::Ref<NavBlockerPlane>> _blockers;
    std::vector<eng::Ref<NavBlockerVolume>> _volumeBlockers;
    bool _hasGeneratedStaticLinks = false;
    int _dynamicTestCount = 0;
    int _staticTestCount = 0;
    bool _initialised = false;
    bool _poolFullLogged = false;

    // Compact copies.
    std::vector<NavLinkStore> _stores;   // one per boundary the graph initialised; never reallocated
    std::vector<int> _storeToBound;      // store index -> bound record, -1 when that boundary is gone
    std::vector<BrushRec> _brushes;      // by graph index
    std::vector<BoundRec> _bounds;       // by brush, in boundary order
    std::vector<BoundCold> _boundCold;   // the same
    std::vector<Axes> _axes;             // by graph index
    std::uint64_t _structureEpoch = 0, _editEpoch = 0;
    NavPanSpace _pan;
    std::uint32_t _stamp = 0;
    std::vector<int> _order;             // sorted position -> graph index
    std::vector<char> _changed;          // by graph index: depth changed this rescan
    std::vector<int> _staticAfter, _dynamicAfter; // by sorted position
    std::vector<PosHot> _at;             // by sorted position
    std::vector<int> _posOf;             // graph index -> sorted position
    std::vector<PlaneRec> _planes;
    // Grid of boundaries by pan x-y.
    struct CellItem {
        float x, y;
        int pos;   // sorted position of the brush that lists it
        int bound; // its record
    };
    double _gridX0 = 0, _gridY0 = 0, _gridInvCell = 1;
    int _gridW = 0, _gridH = 0;
    std::vector<int> _cellStart, _cellFill, _cellOf;
    std::vector<CellItem> _cellItems, _gridInput;
    // Boundary pairs that passed every test not on the links made so far,
    // with what committing them needs.
    struct alignas(64) Candidate {
        std::uint64_t key; // the other's sorted position, the top's and the other's boundary numbers
        NavBoundaryComponent* tComp;
        NavBoundaryComponent* oComp;
        NavLinkStore* tStore;
        NavLinkStore* oStore;
        int top;           // the top's sorted position
        int tBrush, oBrush;
        float oDepth;      // the other boundary's pan z
        unsigned char flags;
        bool stairsRule, tStatic, oStatic;
        End T() const { return {tComp, tStore, tBrush, nullptr, tStatic}; }
        End O() const { return {oComp, oStore, oBrush, nullptr, oStatic}; }
    };
    // While a rescan makes links, the links of a boundary made in it: a list
    // per list store, and every end in the order made, written to the stores
    // store by store when the rescan has made them all.
    struct RecentNode {
        NavBrushLink* link;
        int next;
    };
    struct LoggedEnd {
        int store;
        NavBrushLink* link;
    };
    bool CommitJoinView(const Candidate& c);
    void CommitRemoveLeavingStairs(NavBoundaryComponent* o, NavLinkStore* store);
    bool ViewRefuses(const NavBrushLink& link, const NavBoundaryComponent* t, float oDepth);
    void ApplyLoggedLinks();
    int StoreIndex(const NavLinkStore* s) const { return static_cast<int>(s - _stores.data()); }
    bool _deferring = false;
    int _removedWhileDeferring = 0;
    std::vector<int> _recentHead;        // by store
    std::vector<RecentNode> _recentNodes;
    std::vector<LoggedEnd> _log;
    std::vector<char> _hasStatic;        // by store: static links kept in it
    std::vector<int> _logStart, _logFill;
    std::vector<LoggedEnd> _logSorted;
    std::vector<Candidate> _plan;
    // The same by top.
    std::vector<int> _topPairStart;
    std::vector<Candidate> _topPlan;
    std::vector<NavBrushLink*> _scratch;
    bool _sharedBoundaries = false; // some boundary is listed by two brushes
    bool _inRescan = false;         // the per-brush records were read in this rescan
};
