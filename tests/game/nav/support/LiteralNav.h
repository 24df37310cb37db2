#pragma once
// A literal, straightforward rendering of link making and route search, step
// by step as the rules state them, kept as the reference the fast
// implementations are checked and measured against: every pair of brushes
// after the top brush in depth order is tested, the open list is scanned for
// the first node with the strictly lowest f, list membership is a linear
// search.
//
// Where the rules leave an order free (brushes of equal depth) or do
// something unsafe (a static link made while dynamic links exist), it does
// what the fast implementation does, so the two can be compared exactly.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "game/nav/NavAccessFlags.h"
#include "game/nav/NavPanSpace.h"

class NavBoundaryComponent;
class NavBrushComponent;
class NavBrushLink;
class NavBlockerPlane;
class NavBlockerVolume;

namespace navtest {

class LiteralNavGraph {
public:
    explicit LiteralNavGraph(NavPanSpace pan = {}) : _pan(pan) {}
    ~LiteralNavGraph();

    void Init(const std::vector<NavBrushComponent*>& brushes, const std::vector<NavBlockerPlane*>& planes,
              const std::vector<NavBlockerVolume*>& volumes);
    void UpdateLinks();

    int staticTestCount = 0;
    int dynamicTestCount = 0;
    int staticLinkCount = 0;
    int dynamicLinkCount = 0;
    const std::vector<NavBrushComponent*>& allBrushes() const { return _all; }

private:
    struct Entry {
        float depth = 0;
        NavBrushComponent* brush = nullptr;
        bool visited = false;
        int index = 0;
    };
    void ClearLinks();
    void SortBrushes();
    void GenerateBrushLinks(int i, int k, bool doStaticLinks);
    void GenerateConnection(NavBrushComponent* top, NavBrushComponent* other);
    bool CanConnect(NavBoundaryComponent* t, NavBoundaryComponent* o);
    void UpdateCurrentLinks(NavBoundaryComponent* t, NavBoundaryComponent* o);
    NavBrushLink* MakeLink(NavBoundaryComponent* a, NavBoundaryComponent* b);
    void RemoveLink(NavBrushLink* link);
    NavAccessFlags GetLinkAccess(NavBoundaryComponent* a, NavBoundaryComponent* b);
    void ApplyVolume(NavBlockerVolume* v);

    NavPanSpace _pan;
    std::vector<NavBrushComponent*> _all;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::vector<Entry*> _sorted, _sortedDynamic;
    std::vector<NavBlockerPlane*> _planes;
    std::vector<NavBlockerVolume*> _volumes;
    std::vector<std::unique_ptr<NavBrushLink>> _pool;
    bool _generatedStatic = false;
};

struct LiteralSearchResult {
    bool found = false;
    std::vector<NavBrushComponent*> route;   // end first, like the search lists it
    std::vector<NavBrushComponent*> visited; // nodes taken for expansion, in order
};

class LiteralNavSearch {
public:
    explicit LiteralNavSearch(const std::vector<NavBrushComponent*>& brushes);
    void UpdateConnectivity();
    LiteralSearchResult Route(NavBrushComponent* start, NavBrushComponent* end, NavAccessFlags mask);
    std::vector<NavBrushComponent*> FloodFill(NavBrushComponent* start, NavAccessFlags mask);

private:
    struct Node {
        NavBrushComponent* brush;
        eng::Vector3 pos;
        float f = 0, g = 0, h = 0;
        Node* parent = nullptr;
        std::vector<std::pair<Node*, NavBrushLink*>> neighbours;
    };
    void Calc(Node* node, Node* parent, Node* target);
    void Reset();
    std::vector<std::unique_ptr<Node>> _nodes;
    std::unordered_map<const NavBrushComponent*, Node*> _map;
};

} // namespace navtest
