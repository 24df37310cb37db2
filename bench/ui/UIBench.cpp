// A UI tree of 1,000 nodes (ten stacked pages of ten rows of nine cells): a
// frame with nothing changed (the finalisation walk and a Layout that
// returns at once), a full relayout, and a plain recursive walk over the
// same nodes that does nothing else, the floor the unchanged frame is held to.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/RunTimesReporter.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/UIAxialLayout.h"
#include "game/ui/UILayout.h"

namespace {

using Mode = UILayout::SizeMode;

// Makes one object with a layout of type T and sets its size. A null parent leaves the object at
// the top of the scene, which BuildTree uses for the root. A width or height of 0 goes with
// MatchParent here.
template <class T = UILayout>
T* Node(UILayout* parent, Mode w, float width, Mode h, float height) {
    eng::GameObject* go = eng::GameObject::Create("Node");
    if (parent) go->transform()->SetParent(parent->transform(), false);
    T* n = go->AddComponent<T>();
    n->layoutWidthMode = w;
    n->layoutWidth = width;
    n->layoutHeightMode = h;
    n->layoutHeight = height;
    return n;
}

// BuildTree counts this afresh, so the benchmarks and main read the size of the tree built last.
int g_nodes = 0;

// Gives 1 root + 10 pages + 100 rows + 900 cells = 1011 nodes. The closing FindChildren and Layout
// run before any timing, so the benchmarks start from a tree already laid out once.
UILayout* BuildTree() {
    eng::ResetRuntime();
    UILayout* root = Node(nullptr, Mode::Fixed, 640, Mode::Fixed, 1138);
    g_nodes = 1;
    for (int p = 0; p < 10; ++p) {
        auto* page = Node<UIVerticalLayout>(root, Mode::MatchParent, 0, Mode::MatchParent, 0);
        ++g_nodes;
        for (int r = 0; r < 10; ++r) {
            auto* row = Node<UIHorizontalLayout>(page, Mode::MatchParent, 0, Mode::Fixed, 100);
            ++g_nodes;
            // The middle one of nine cells matches its parent, between four fixed cells on either
            // side.
            for (int c = 0; c < 9; ++c, ++g_nodes) {
                UILayout* cell = Node(row, c == 4 ? Mode::MatchParent : Mode::Fixed, 60, Mode::Fixed, 80);
                cell->verticalAlignMode = UILayout::VerticalAlignMode::ParentCentre;
            }
        }
    }
    root->FindChildren();
    root->Layout();
    return root;
}

// Returns how many nodes of the subtree are finalised. The sum depends on each node reached, so
// the walk has a result to hand to DoNotOptimize; null children are skipped.
int Walk(const UILayout& node) {
    int n = node.isFinalised() ? 1 : 0;
    for (const auto& child : node.childLayouts())
        if (const UILayout* c = child.get()) n += Walk(*c);
    return n;
}

void BM_UIFrameUnchanged(benchmark::State& state) {
    UILayout* root = BuildTree();
    for (auto _ : state) {
        benchmark::DoNotOptimize(root->UpdateIsFinalised());
        root->Layout();
    }
    state.counters["nodes"] = g_nodes;
}
BENCHMARK(BM_UIFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UIFullRelayout(benchmark::State& state) {
    UILayout* root = BuildTree();
    for (auto _ : state) {
        // Inside the timed loop, so its cost is part of the result. Without it, Layout would find
        // nothing to do after the first pass.
        root->Unfinalise();
        root->Layout();
    }
    state.counters["nodes"] = g_nodes;
}
BENCHMARK(BM_UIFullRelayout)->Unit(benchmark::kMicrosecond);

void BM_PlainRecursiveWalk(benchmark::State& state) {
    UILayout* root = BuildTree();
    for (auto _ : state) benchmark::DoNotOptimize(Walk(*root));
    state.counters["nodes"] = g_nodes;
}
BENCHMARK(BM_PlainRecursiveWalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double unchanged = reporter.Seconds("BM_UIFrameUnchanged") * 1e6;
    const double full = reporter.Seconds("BM_UIFullRelayout") * 1e6;
    const double walk = reporter.Seconds("BM_PlainRecursiveWalk") * 1e6;
    // A benchmark left out by a filter gives NAN, which fails both comparisons, so its ratio is
    // not printed. The test on walk also keeps the division from zero.
    if (unchanged >= 0 && walk > 0)
        std::printf("UI frame with nothing changed / plain walk, %d nodes: %.1f us / %.1f us = %.2fx\n", g_nodes, unchanged,
                    walk, unchanged / walk);
    if (full >= 0 && walk > 0)
        std::printf("UI full relayout / plain walk, %d nodes: %.1f us / %.1f us = %.2fx\n", g_nodes, full, walk, full / walk);
    benchmark::Shutdown();
    return 0;
}
