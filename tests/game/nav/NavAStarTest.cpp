// Route search and flood fill: the A* order (ties, shorter paths found
// late), access masks, door brushes, unreachable ends and misuse.
#include <climits>

#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "game/nav/NavAStar.h"

using namespace navtest;
using eng::LogCapture;
using eng::LogLevel;
using eng::Vector3;

namespace {

std::vector<std::string> Names(const std::vector<NavAStarNode*>* nodes) {
    std::vector<std::string> out;
    if (nodes)
        for (auto* n : *nodes) out.push_back(n->brush->objectName());
    return out;
}

struct Line {
    std::vector<NavBrushComponent*> tiles;
    std::unique_ptr<NavBrushGraph> graph;
    NavAStar search;
};

// Tiles joined left to right at x = 0, 1, 2, ... (named T0, T1, ...).
void MakeLine(Line& l, int n) {
    for (int i = 0; i < n; ++i) l.tiles.push_back(MakeTile(Cat("T", i), Vector3(static_cast<float>(i), 0, 0)));
    l.graph = MakeGraph(l.tiles);
    Rescan2(*l.graph);
    l.search.AddNodesForBrushes(l.graph->allBrushes());
    l.search.SetDrawSearchDebug(true);
    l.search.UpdateConnectivity();
}

std::vector<std::string> Route(NavAStar& s, NavBrushComponent* a, NavBrushComponent* b, NavAccessFlags mask = kPlayerReachMask) {
    s.StartQuery(a, b, mask);
    EXPECT_TRUE(s.AdvanceQuery(INT_MAX));
    return Names(s.route());
}

TEST(NavAStarTest, RoutesRunFromTheEndBackToTheStart) {
    Line l;
    MakeLine(l, 4);
    EXPECT_EQ(Route(l.search, l.tiles[0], l.tiles[3]), (std::vector<std::string>{"T3", "T2", "T1", "T0"}));
    EXPECT_EQ(Route(l.search, l.tiles[2], l.tiles[2]), (std::vector<std::string>{"T2"}));
    EXPECT_EQ(Names(l.search.visitedList()), (std::vector<std::string>{"T2"}));
}

TEST(NavAStarTest, ASearchGivenFewVisitsGoesOnAtTheNextCall) {
    Line l;
    MakeLine(l, 5);
    l.search.StartQuery(l.tiles[0], l.tiles[4], kPlayerReachMask);
    int calls = 1;
    while (!l.search.AdvanceQuery(1)) ++calls;
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(Names(l.search.route()).size(), 5u);
    EXPECT_FALSE(l.search.AdvanceQuery(INT_MAX)); // nothing runs any more
}

TEST(NavAStarTest, EqualCostsExpandInTheOrderTheyWereReached) {
    // A diamond: from S, L (reached first, through S's first boundary) and R
    // cost the same to the goal G straight above.
    NavBrushComponent* s = MakeBrush("S", Vector3(0, 0, 0), {{-0.5f, 0, 0}, {0.5f, 0, 0}});
    NavBrushComponent* left = MakeBrush("L", Vector3(-1, 0, 0), {{0.5f, 0, 0}, {0, 0.5f, 0}});
    NavBrushComponent* right = MakeBrush("R", Vector3(1, 0, 0), {{-0.5f, 0, 0}, {0, 0.5f, 0}});
    NavBrushComponent* lu = MakeBrush("LU", Vector3(-1, 1, 0), {{0, -0.5f, 0}, {0.5f, 0, 0}});
    NavBrushComponent* ru = MakeBrush("RU", Vector3(1, 1, 0), {{0, -0.5f, 0}, {-0.5f, 0, 0}});
    NavBrushComponent* g = MakeBrush("G", Vector3(0, 1, 0), {{-0.5f, 0, 0}, {0.5f, 0, 0}});
    auto graph = MakeGraph({s, left, right, lu, ru, g});
    Rescan2(*graph);
    NavAStar search;
    search.AddNodesForBrushes(graph->allBrushes());
    search.SetDrawSearchDebug(true);
    search.UpdateConnectivity();
    EXPECT_EQ(Route(search, s, g), (std::vector<std::string>{"G", "LU", "L", "S"}));
    EXPECT_EQ(Names(search.visitedList())[1], "L");
}

TEST(NavAStarTest, ANodeReachedAgainOverAShorterPathTakesThatPredecessor) {
    // One-boundary brushes joined by hand: X looks better than Y from S, so
    // N is first reached through X; Y, expanded next, gives N a shorter path.
    auto at = [](const char* name, float x, float y) { return MakeBrush(name, Vector3(x, y, 0), {{0, 0, 0}}); };
    NavBrushComponent* s = at("S", 0, 0);
    NavBrushComponent* x = at("X", 0, -2.5f);
    NavBrushComponent* y = at("Y", 1, -3);
    NavBrushComponent* n = at("N", 3, -2);
    NavBrushComponent* g = at("G", 4, 0);
    auto graph = MakeGraph({s, x, y, n, g});
    Rescan2(*graph);
    for (auto [a, b] : {std::pair{s, x}, std::pair{s, y}, std::pair{x, n}, std::pair{y, n}, std::pair{n, g}})
        ASSERT_NE(graph->MakeLink(BoundaryAt(a, 0), BoundaryAt(b, 0)), nullptr);
    NavAStar search;
    search.AddNodesForBrushes(graph->allBrushes());
    search.SetDrawSearchDebug(true);
    search.UpdateConnectivity();
    EXPECT_EQ(Route(search, s, g), (std::vector<std::string>{"G", "N", "Y", "S"}));
    EXPECT_EQ(Names(search.visitedList()), (std::vector<std::string>{"S", "X", "Y", "N", "G"}));
}

TEST(NavAStarTest, MasksDecideWhichLinksAMoverMayUse) {
    Line l;
    MakeLine(l, 3);
    NavBrushLink* middle = LinkBetween(l.tiles[1], l.tiles[2]);
    middle->flags = ToFlags(NavAccessCombination::Walls);
    EXPECT_TRUE(Route(l.search, l.tiles[0], l.tiles[2]).empty()); // the heroine may not use a wall join
    EXPECT_EQ(Route(l.search, l.tiles[0], l.tiles[2], NavAccessFlags::Crow | NavAccessFlags::NotBlocked).size(), 3u);
    // A link a blocker volume closed is refused to every mask with NotBlocked.
    middle->flags = NavAccessFlags::Crow | NavAccessFlags::Autowalker;
    EXPECT_TRUE(Route(l.search, l.tiles[0], l.tiles[2], NavAccessFlags::Crow | NavAccessFlags::NotBlocked).empty());
    EXPECT_EQ(Route(l.search, l.tiles[0], l.tiles[2], NavAccessFlags::Crow).size(), 3u);
    // An unreachable end: the search is over, with no route.
    l.search.StartQuery(l.tiles[0], l.tiles[2], kPlayerReachMask);
    EXPECT_TRUE(l.search.AdvanceQuery(INT_MAX));
    EXPECT_EQ(l.search.route(), nullptr);
    EXPECT_FALSE(l.search.isSearching());
}

TEST(NavAStarTest, DoorBrushesEndOrStartRoutesButAreNeverPassedThrough) {
    // T0 - Door - T2 in a row; the door's top boundary is paired with Far's.
    NavBrushComponent* t0 = MakeTile("T0", Vector3(0, 0, 0));
    NavBrushComponent* door = MakeTile("Door", Vector3(1, 0, 0));
    NavBrushComponent* t2 = MakeTile("T2", Vector3(2, 0, 0));
    NavBrushComponent* far = MakeTile("Far", Vector3(20, 0, 0));
    BoundaryAt(door, 2)->ConnectTo(BoundaryAt(far, 3), true);
    auto graph = MakeGraph({t0, door, t2, far});
    Rescan2(*graph);
    NavAStar search;
    search.AddNodesForBrushes(graph->allBrushes());
    search.UpdateConnectivity();
    EXPECT_TRUE(Route(search, t0, t2).empty());
    EXPECT_EQ(Route(search, t0, door), (std::vector<std::string>{"Door", "T0"}));
    EXPECT_EQ(Route(search, door, far), (std::vector<std::string>{"Far", "Door"}));
    EXPECT_EQ(Route(search, door, t2), (std::vector<std::string>{"T2", "Door"}));
    // The flood fill reaches the door and stops there.
    std::vector<std::string> seen;
    search.FloodFill(t0, kPlayerReachMask, [&](NavBrushComponent* b) { seen.push_back(b->objectName()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"T0", "Door"}));
    // A door that loses its partner is an ordinary tile again.
    BoundaryAt(door, 2)->ConnectTo(nullptr, true);
    BoundaryAt(far, 3)->ConnectTo(nullptr, true);
    EXPECT_EQ(Route(search, t0, t2).size(), 3u);
}

TEST(NavAStarTest, FloodFillIsBreadthFirstAndStopsAtUnusableLinks) {
    Line l;
    MakeLine(l, 4);
    std::vector<std::string> seen;
    auto visit = [&](NavBrushComponent* b) { seen.push_back(b->objectName()); };
    l.search.FloodFill(l.tiles[1], kPlayerReachMask, visit);
    // T1's right boundary comes first among its boundaries.
    EXPECT_EQ(seen, (std::vector<std::string>{"T1", "T2", "T0", "T3"}));
    LinkBetween(l.tiles[1], l.tiles[0])->flags = NavAccessFlags::Crow;
    LinkBetween(l.tiles[1], l.tiles[2])->flags = NavAccessFlags::Crow;
    seen.clear();
    l.search.FloodFill(l.tiles[1], kPlayerReachMask, visit);
    EXPECT_EQ(seen, (std::vector<std::string>{"T1"}));
}

TEST(NavAStarTest, MisuseIsReportedAndChangesNothing) {
    Line l;
    MakeLine(l, 3);
    LogCapture log;
    // A fill while a route search runs.
    l.search.StartQuery(l.tiles[0], l.tiles[2], kPlayerReachMask);
    int visits = 0;
    l.search.FloodFill(l.tiles[0], kPlayerReachMask, [&](NavBrushComponent*) { ++visits; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Illegal point to do flood fill"));
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(l.search.AdvanceQuery(INT_MAX)); // the search it refused to disturb
    EXPECT_EQ(Names(l.search.route()).size(), 3u);
    // A fill from a brush that is not part of the graph.
    NavBrushComponent* outside = MakeTile("Outside", Vector3(0, 5, 0));
    l.search.FloodFill(outside, kPlayerReachMask, [&](NavBrushComponent*) { ++visits; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not part of the navigation graph"));
    EXPECT_EQ(visits, 0);
    EXPECT_FALSE(l.search.isSearching());
    // A search with a missing end does not start.
    l.search.StartQuery(l.tiles[0], nullptr, kPlayerReachMask);
    EXPECT_FALSE(l.search.isSearching());
    EXPECT_FALSE(l.search.AdvanceQuery(INT_MAX));
    // A search to a brush outside the graph does not start either.
    l.search.StartQuery(l.tiles[0], outside, kPlayerReachMask);
    EXPECT_FALSE(l.search.AdvanceQuery(INT_MAX));
}

TEST(NavAStarTest, TheFirstStrictlyLowestNodeOfAListIsTheBest) {
    std::vector<NavAStarNode> nodes(3);
    nodes[0].f = 2;
    nodes[1].f = 1;
    nodes[2].f = 1;
    std::vector<NavAStarNode*> list{&nodes[0], &nodes[1], &nodes[2]};
    EXPECT_EQ(NavAStar::FindBestNodeInList(list), &nodes[1]);
    EXPECT_EQ(NavAStar::FindBestNodeInList({}), nullptr);
}

} // namespace
