// Costs of navigation on flat grids of N brushes (all dynamic, and half
// static): a full rescan (fast and literal), a corner-to-corner route search
// alone (past the neighbour rebuild), a whole request (rebuild + search),
// and the same search by the Boost Graph Library's astar_search on the same
// graph. Fixed seeds. Prints the ratios the goals are stated in.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "LiteralNav.h"
#include "bench/support/RunTimesReporter.h"
#include "NavTestLevels.h"
#include "game/nav/NavAStar.h"
#include "game/nav/NavBrushGraph.h"
#include "game/nav/NavBrushLink.h"

using namespace navtest;

namespace {

const int kSizes[] = {100, 1000, 5000, 9999};
const NavAccessFlags kMask = kPlayerReachMask;

struct Level {
    LevelDesc desc;
    BuiltLevel built;
    std::unique_ptr<NavBrushGraph> graph;
    std::unique_ptr<NavAStar> search;
    NavBrushComponent* start = nullptr;
    NavBrushComponent* end = nullptr;
};

// One level per (N, static share), built once.
Level& GetLevel(int n, int staticPercent) {
    static std::map<std::pair<int, int>, std::unique_ptr<Level>> levels;
    auto& slot = levels[{n, staticPercent}];
    if (!slot) {
        slot = std::make_unique<Level>();
        Level& l = *slot;
        l.desc = Grid(n, staticPercent / 100.0, 1234u + static_cast<std::uint32_t>(n));
        l.built = Build(l.desc, Cat("N", n, "s", staticPercent));
        l.graph = std::make_unique<NavBrushGraph>();
        l.graph->panSpaceProvider = [] { return NavPanSpace{}; };
        l.graph->Init(l.built.brushes, {}, {});
        l.graph->UpdateLinks(); // static links
        l.graph->UpdateLinks(); // dynamic links
        l.search = std::make_unique<NavAStar>();
        l.search->AddNodesForBrushes(l.graph->allBrushes());
        l.search->UpdateConnectivity();
        // Corner to corner: the last brush of the last full row of the grid.
        const int w = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        l.start = l.built.brushes.front();
        l.end = l.built.brushes[static_cast<std::size_t>((n / w) * w - 1)];
    }
    return *slot;
}

void Rescan(benchmark::State& state) {
    Level& l = GetLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) l.graph->UpdateLinks();
    state.counters["links"] = l.graph->dynamicLinkCount() + l.graph->staticLinkCount();
}

void RescanLiteral(benchmark::State& state) {
    int n = static_cast<int>(state.range(0)), share = static_cast<int>(state.range(1));
    LevelDesc desc = Grid(n, share / 100.0, 1234u + static_cast<std::uint32_t>(n));
    BuiltLevel built = Build(desc, Cat("Lit", n, "s", share));
    LiteralNavGraph graph;
    graph.Init(built.brushes, {}, {});
    graph.UpdateLinks();
    graph.UpdateLinks();
    for (auto _ : state) graph.UpdateLinks();
    state.counters["links"] = graph.dynamicLinkCount + graph.staticLinkCount;
}

void Search(benchmark::State& state) {
    Level& l = GetLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    l.search->UpdateConnectivity();
    std::size_t routeLength = 0;
    for (auto _ : state) {
        l.search->StartQuery(l.start, l.end, kMask);
        l.search->AdvanceQuery(INT_MAX);
        routeLength = l.search->route() ? l.search->route()->size() : 0;
    }
    state.counters["route"] = static_cast<double>(routeLength);
}

// A whole request as the service plans it: the neighbour lists (rebuilt
// only when links changed since the last request), then the search.
void Request(benchmark::State& state) {
    Level& l = GetLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        l.search->UpdateConnectivity();
        l.search->StartQuery(l.start, l.end, kMask);
        l.search->AdvanceQuery(INT_MAX);
        benchmark::DoNotOptimize(l.search->route());
    }
}

// The first request after a rescan: the neighbour lists are rebuilt.
void RequestAfterRescan(benchmark::State& state) {
    Level& l = GetLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        l.search->InvalidateConnectivity();
        l.search->UpdateConnectivity();
        l.search->StartQuery(l.start, l.end, kMask);
        l.search->AdvanceQuery(INT_MAX);
        benchmark::DoNotOptimize(l.search->route());
    }
}

// ---- the outside reference -----------------------------------------------------

using BGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                     boost::property<boost::edge_weight_t, float>>;
using BVertex = boost::graph_traits<BGraph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(BVertex goal) : _goal(goal) {}
    void examine_vertex(BVertex u, const BGraph&) {
        if (u == _goal) throw FoundGoal{};
    }

private:
    BVertex _goal;
};

class Distance : public boost::astar_heuristic<BGraph, float> {
public:
    Distance(const std::vector<eng::Vector3>* pos, BVertex goal) : _pos(pos), _goal(goal) {}
    float operator()(BVertex u) const { return glm::length((*_pos)[_goal] - (*_pos)[u]); }

private:
    const std::vector<eng::Vector3>* _pos;
    BVertex _goal;
};

void SearchBoost(benchmark::State& state) {
    Level& l = GetLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    l.search->UpdateConnectivity();
    const auto& nodes = l.search->allNodes();
    // The same graph: one edge per neighbour record the mask admits, weighed
    // by the same straight-line distance between node positions.
    BGraph g(nodes.size());
    std::vector<eng::Vector3> pos;
    for (const NavAStarNode& n : nodes) pos.push_back(n.panSpacePos);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const auto& nb : nodes[i].neighbours())
            if (nb.node && NavAccessAdmits(kMask, nb.link->flags)) {
                std::size_t j = static_cast<std::size_t>(nb.node - nodes.data());
                boost::add_edge(i, j, glm::length(pos[j] - pos[i]), g);
            }
    BVertex s = static_cast<BVertex>(l.search->NodeOf(l.start) - nodes.data());
    BVertex goal = static_cast<BVertex>(l.search->NodeOf(l.end) - nodes.data());
    std::vector<BVertex> pred(nodes.size());
    std::vector<float> dist(nodes.size());
    std::size_t routeLength = 0;
    for (auto _ : state) {
        try {
            boost::astar_search(g, s, Distance(&pos, goal),
                                boost::predecessor_map(&pred[0]).distance_map(&dist[0]).visitor(GoalVisitor(goal)));
        } catch (const FoundGoal&) {
        }
        routeLength = 1;
        for (BVertex v = goal; v != s && pred[v] != v; v = pred[v]) ++routeLength;
    }
    state.counters["route"] = static_cast<double>(routeLength);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int share : {0, 50})
        for (int n : kSizes) b->Args({n, share});
}

// The machine's other work makes single runs noisy: each cost is the best of
// five runs (the literal rescan of the largest levels runs once).
BENCHMARK(Rescan)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(RescanLiteral)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(Search)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(Request)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(RequestAfterRescan)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(SearchBoost)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Microseconds, as the table shows them.
    auto t = [&](const std::string& name, int n, int share) { return reporter.Seconds(Cat(name, "/", n, "/", share)) * 1e6; };
    const double nlogn = (9999.0 * std::log(9999.0)) / (1000.0 * std::log(1000.0));
    for (int share : {0, 50}) {
        std::printf("\n%s\n", share == 0 ? "All dynamic" : "Half static");
        std::printf("%6s %11s %11s %12s %13s %17s\n", "N", "rescan us", "literal/fast", "search/boost",
                    "request/boost", "after rescan/boost");
        for (int n : kSizes)
            std::printf("%6d %11.1f %11.2f %12.2f %13.2f %17.2f\n", n, t("Rescan", n, share),
                        t("RescanLiteral", n, share) / t("Rescan", n, share),
                        t("Search", n, share) / t("SearchBoost", n, share),
                        t("Request", n, share) / t("SearchBoost", n, share),
                        t("RequestAfterRescan", n, share) / t("SearchBoost", n, share));
        std::printf("growth 1000 -> 9999 (N log N allows %.2f): rescan %.2f, search %.2f, request %.2f, "
                    "after rescan %.2f, boost %.2f\n",
                    nlogn, t("Rescan", 9999, share) / t("Rescan", 1000, share),
                    t("Search", 9999, share) / t("Search", 1000, share),
                    t("Request", 9999, share) / t("Request", 1000, share),
                    t("RequestAfterRescan", 9999, share) / t("RequestAfterRescan", 1000, share),
                    t("SearchBoost", 9999, share) / t("SearchBoost", 1000, share));
    }
    benchmark::Shutdown();
    return 0;
}
