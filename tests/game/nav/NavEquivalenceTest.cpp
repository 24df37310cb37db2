// The fast link making and route search give exactly the links, routes and
// expansion orders of the literal reference, on generated levels: flat
// grids, stairs, stacked "impossible" layers and mixed static and dynamic
// pieces that move between rescans.
#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "LiteralNav.h"
#include "engine/core/Log.h"
#include "NavTestLevels.h"
#include "game/nav/NavAStar.h"
#include "game/nav/NavBrushGraph.h"

using namespace navtest;

namespace {

struct Case {
    Kind kind;
    int n;
    std::uint32_t seed;
    // A fraction from 0 to 1.
    double staticShare;
};

// Test names may hold only letters, digits and underscores, so the share is written as a whole
// percentage: a size of 400, seed 2 and share 0.5 end in "400_seed2_static50".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return Cat(KindName(info.param.kind), info.param.n, "_seed", info.param.seed, "_static",
               static_cast<int>(info.param.staticShare * 100));
}

// The two levels hold separate brush objects, so pointers can't be compared. A brush's id within
// its own level is the same on both sides.
std::vector<int> Ids(const BuiltLevel& level, const std::vector<NavBrushComponent*>& brushes) {
    std::vector<int> out;
    for (auto* b : brushes) out.push_back(level.BrushId(b));
    return out;
}

// A null list gives an empty result, so a missing route compares equal to the reference's empty
// one.
std::vector<int> Ids(const BuiltLevel& level, const std::vector<NavAStarNode*>* nodes) {
    std::vector<int> out;
    if (nodes)
        for (auto* n : *nodes) out.push_back(level.BrushId(n->brush.get()));
    return out;
}

class NavEquivalence : public ::testing::TestWithParam<Case> {};

TEST_P(NavEquivalence, FastLinksRoutesAndFillsMatchTheLiteralReference) {
    const Case c = GetParam();
    // Generated permanent pairs of a static and a dynamic brush make the
    // static pass log its "static link while dynamic links exist" error.
    eng::LogCapture log;
    LevelDesc desc = Generate(c.kind, c.n, c.seed, c.staticShare);
    // Links are kept on the brushes themselves, so each side needs its own copy of the level built
    // from the same description.
    BuiltLevel fast = Build(desc, "Fast");
    BuiltLevel literal = Build(desc, "Literal");

    NavBrushGraph graph;
    graph.panSpaceProvider = [] { return NavPanSpace{}; };
    graph.Init(fast.brushes, fast.planes, fast.volumes);
    LiteralNavGraph reference;
    reference.Init(literal.brushes, literal.planes, literal.volumes);
    // Activity is applied after both Inits and before the first UpdateLinks, in the same order on
    // each side, so that both graphs start from the same state.
    fast.ApplyInitialActivity(desc);
    literal.ApplyInitialActivity(desc);

    NavAStar search;
    search.AddNodesForBrushes(graph.allBrushes());
    search.SetDrawSearchDebug(true);
    LiteralNavSearch literalSearch(reference.allBrushes());

    // The seed makes the picks repeatable, though std::uniform_int_distribution may give other
    // values with another standard library. Both searches still get the same queries.
    std::mt19937 rng(c.seed * 7919u + 1u);
    // Twelve queries run through nine masks, so the first three come round again with the other
    // parity. Mask 17 is used at q = 0 with a reachable end and at q = 9 with an arbitrary one.
    const int masks[] = {17, 1, 2, 4, 20, 26, 63, 16, 3};
    // The first rescan makes only static links, so even a level without steps needs more than one.
    // With five steps there are seven rescans: steps follow scans 0 to 4, and scan 6 repeats with
    // nothing moved.
    const int rescans = std::max<int>(3, static_cast<int>(desc.steps.size()) + 2);
    std::size_t totalLinks = 0, routesFound = 0;
    for (int scan = 0; scan < rescans; ++scan) {
        SCOPED_TRACE(Cat("rescan ", scan));
        graph.UpdateLinks();
        reference.UpdateLinks();

        LinkTable a = Links(fast), b = Links(literal);
        // A difference in links stops the test at once, since every route and fill after it would
        // differ as well.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t k = 0; k < a[i].size(); ++k)
                ASSERT_EQ(a[i][k], b[i][k]) << "fast    " << Describe(a, int(i), int(k)) << "\nliteral "
                                            << Describe(b, int(i), int(k));
        EXPECT_EQ(graph.staticLinkCount(), reference.staticLinkCount);
        EXPECT_EQ(graph.dynamicLinkCount(), reference.dynamicLinkCount);
        // The test counts must match too, so the fast graph has to report as many pair tests as
        // the literal one makes, however it finds its links.
        EXPECT_EQ(graph.staticTestCount(), reference.staticTestCount);
        EXPECT_EQ(graph.dynamicTestCount(), reference.dynamicTestCount);
        totalLinks += CountLinkEnds(a);

        // Both searches must take up the new links after each UpdateLinks and before any query.
        search.UpdateConnectivity();
        literalSearch.UpdateConnectivity();
        std::uniform_int_distribution<int> pick(0, static_cast<int>(fast.brushes.size()) - 1);
        for (int q = 0; q < 12; ++q) {
            NavAccessFlags mask = static_cast<NavAccessFlags>(masks[q % std::size(masks)]);
            int s = pick(rng), e = pick(rng);
            if (q % 2 == 0) {
                // An end the mover can reach, so that routes are found too.
                std::vector<NavBrushComponent*> reach = literalSearch.FloodFill(literal.brushes[s], mask);
                // The reachable set comes from the reference, so the pick is turned into an id
                // that indexes both levels. The fill must return at least one brush, as the range
                // ends at size() - 1.
                e = literal.BrushId(reach[std::uniform_int_distribution<std::size_t>(0, reach.size() - 1)(rng)]);
            }
            search.StartQuery(fast.brushes[s], fast.brushes[e], mask);
            // The step limit lets the query finish within one call.
            ASSERT_TRUE(search.AdvanceQuery(INT_MAX));
            LiteralSearchResult lr = literalSearch.Route(literal.brushes[s], literal.brushes[e], mask);
            SCOPED_TRACE(Cat("route ", s, " -> ", e));
            // Checked separately because the id lists below are empty both for a null route and
            // for an empty one.
            EXPECT_EQ(search.route() != nullptr, lr.found);
            EXPECT_EQ(Ids(fast, search.route()), Ids(literal, lr.route));
            // Comparing the visited order is stricter than comparing routes: two searches can
            // agree on a route and still expand brushes in a different order.
            EXPECT_EQ(Ids(fast, search.visitedList()), Ids(literal, lr.visited));
            // A route from a brush to itself has one entry and isn't counted.
            routesFound += lr.found && lr.route.size() > 1;
        }
        for (int q = 0; q < 3; ++q) {
            int s = pick(rng);
            NavAccessFlags mask = static_cast<NavAccessFlags>(masks[q]);
            // The queries above have all finished, so no search is in progress when the fill
            // starts. It leaves its result in the same visited list.
            search.FloodFill(fast.brushes[s], mask, nullptr);
            EXPECT_EQ(Ids(fast, search.visitedList()), Ids(literal, literalSearch.FloodFill(literal.brushes[s], mask)));
        }
        // Pieces move only after the queries, so those ran on links that matched the positions.
        // The next rescan picks up the move.
        if (scan < static_cast<int>(desc.steps.size())) {
            fast.Apply(desc.steps[static_cast<std::size_t>(scan)]);
            literal.Apply(desc.steps[static_cast<std::size_t>(scan)]);
        }
    }
    // The generated levels must actually exercise linking and routing.
    EXPECT_GT(totalLinks, desc.brushes.size());
    // Without this, a level in which no route exists would pass by comparing empty lists.
    EXPECT_GT(routesFound, 0u);
}

// Each case has its own seed, which also keeps the names distinct where kind and size are equal.
INSTANTIATE_TEST_SUITE_P(GeneratedLevels, NavEquivalence,
                         ::testing::Values(Case{Kind::FlatGrid, 400, 1, 0.0}, Case{Kind::FlatGrid, 400, 2, 0.5},
                                           Case{Kind::Stairs, 300, 3, 0.0}, Case{Kind::Stairs, 300, 4, 0.5},
                                           Case{Kind::Layers, 400, 5, 0.0}, Case{Kind::Layers, 400, 6, 0.5},
                                           Case{Kind::Mixed, 400, 7, 0.5}, Case{Kind::Mixed, 600, 8, 0.3},
                                           Case{Kind::FlatGrid, 1500, 9, 0.5}, Case{Kind::Lattice, 400, 10, 0.0},
                                           Case{Kind::Lattice, 900, 11, 0.5}),
                         CaseName);

} // namespace
