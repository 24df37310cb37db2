// Headless frames at the portrait phone's 1080 x 1920: a diorama of a few
// hundred lit blocks against clearing an empty frame, and their ratio. Each
// frame waits for the GPU to finish, so the times are whole frames.
//
// The render model without a GPU: a camera's draw list among 10,000 blocks
// of which it sees 400, against the draw list of those 400 alone (the
// culled ones should cost little), and the same after a change of the
// hierarchy each time (the lists sort into scene order again).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/RunTimesReporter.h"
#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using namespace eng;

bool Start(benchmark::State& state) {
    ResetRuntime();
    std::string why;
    if (!RenderBackend::StartHeadless(&why)) {
        state.SkipWithError(("no headless OpenGL: " + why).c_str());
        return false;
    }
    Screen::SetSize(1080, 1920);
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({-12, 14, -12});
    go->transform()->SetEulerAngles({35.264f, 45.0f, 0.0f});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 12.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.75f, 0.85f, 1.0f);
    return true;
}

// A 14 x 14 floor, a walled courtyard and a few towers: 304 blocks, three materials.
int BuildDiorama() {
    auto stone = std::make_shared<Material>(Shader::Find("Standard"));
    stone->SetColor(Color(0.85f, 0.8f, 0.7f));
    auto roof = std::make_shared<Material>(Shader::Find("Standard"));
    roof->SetColor(Color(0.75f, 0.35f, 0.3f));
    auto water = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    water->SetColor(Color(0.3f, 0.6f, 0.9f, 0.7f));
    water->SetRenderQueue(RenderQueue::Transparent);
    int count = 0;
    auto block = [&](Vector3 p, const std::shared_ptr<Material>& m) {
        GameObject* go = GameObject::Create("Block");
        go->transform()->SetPosition(p);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        ++count;
    };
    for (int x = 0; x < 14; ++x)
        for (int z = 0; z < 14; ++z) block({x - 7.0f, 0.0f, z - 7.0f}, (x > 4 && x < 9 && z > 4 && z < 9) ? water : stone);
    for (int i = 0; i < 12; ++i) {
        block({i - 6.0f, 1.0f, -6.0f}, stone);
        block({i - 6.0f, 1.0f, 6.0f}, stone);
        block({-6.0f, 1.0f, i - 5.0f}, stone);
        block({6.0f, 1.0f, i - 5.0f}, stone);
    }
    for (int t = 0; t < 4; ++t)
        for (int y = 2; y < 12; ++y) block({t % 2 ? 5.0f : -5.0f, static_cast<float>(y), t / 2 ? 5.0f : -5.0f}, y == 11 ? roof : stone);
    const int spire = 304 - count;
    for (int y = 0; y < spire; ++y) block({0.0f, 2.0f + static_cast<float>(y), 0.0f}, roof);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();
    return count;
}

void Frame() {
    RenderBackend::BeginFrame();
    Camera::RenderAll();
    RenderBackend::Finish();
}

void BM_ClearEmptyFrame(benchmark::State& state) {
    if (!Start(state)) return;
    Frame();
    for (auto _ : state) Frame();
    RenderBackend::Shutdown();
}
BENCHMARK(BM_ClearEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DioramaFrame(benchmark::State& state) {
    if (!Start(state)) return;
    const int blocks = BuildDiorama();
    Frame(); // uploads
    // To look at what is measured: BENCH_RENDER_SCREENSHOT=diorama.png.
    if (const char* shot = std::getenv("BENCH_RENDER_SCREENSHOT")) RenderBackend::CaptureScreenshot(shot);
    for (auto _ : state) Frame();
    state.counters["blocks"] = blocks;
    state.counters["drawCalls"] = RenderBackend::stats().drawCalls;
    RenderBackend::Shutdown();
}
BENCHMARK(BM_DioramaFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- draw lists ------------------------------------------------------------------

constexpr int kSide = 100;    // blocks a row of the grid
constexpr int kVisible = 20;  // rows and columns the camera sees

// A perspective camera over a kSide x kSide grid of blocks that sees the
// kVisible x kVisible corner nearest the origin; with onlyVisible, only those
// blocks are made.
struct Grid {
    Camera* camera;
    GameObject* parent; // of every block
};

Grid BuildGrid(bool onlyVisible) {
    ResetRuntime();
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({kVisible * 0.5f, 30.0f, kVisible * 0.5f});
    go->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f}); // looking straight down
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 36.0f; // about 20 x 20 units across at the grid
    cam->SetAspect(1.0f);
    auto stone = std::make_shared<Material>(Shader::Find("Standard"));
    GameObject* grid = GameObject::Create("Grid");
    const int side = onlyVisible ? kVisible : kSide;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) {
            GameObject* block = GameObject::Create("Block");
            block->transform()->SetParent(grid->transform(), false);
            block->transform()->SetLocalPosition({x + 0.5f, 0.0f, z + 0.5f});
            block->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
            block->AddComponent<MeshRenderer>()->SetSharedMaterial(stone);
        }
    return {cam, grid};
}

void DrawLists(benchmark::State& state, bool onlyVisible, bool reorder) {
    const Grid grid = BuildGrid(onlyVisible);
    Camera* cam = grid.camera;
    Transform* first = grid.parent->transform()->GetChild(0);
    std::size_t drawn = 0;
    for (auto _ : state) {
        if (reorder) first->SetAsLastSibling();
        drawn = RenderModel::RenderersFor(*cam).size();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["renderers"] = static_cast<double>(RenderModel::Renderers().size());
    state.counters["drawn"] = static_cast<double>(drawn);
    ResetRuntime();
}

void BM_DrawListMostlyCulled(benchmark::State& state) { DrawLists(state, false, false); }
void BM_DrawListVisibleOnly(benchmark::State& state) { DrawLists(state, true, false); }
void BM_DrawListMostlyCulledAfterReorder(benchmark::State& state) { DrawLists(state, false, true); }
BENCHMARK(BM_DrawListMostlyCulled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListVisibleOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListMostlyCulledAfterReorder)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double empty = reporter.Seconds("BM_ClearEmptyFrame") * 1e3;
    const double diorama = reporter.Seconds("BM_DioramaFrame") * 1e3;
    if (diorama >= 0 && empty > 0)
        std::printf("Diorama frame / empty frame at 1080x1920: %.2f ms / %.2f ms = %.2fx\n", diorama, empty,
                    diorama / empty);
    const double culled = reporter.Seconds("BM_DrawListMostlyCulled") * 1e6;
    const double visible = reporter.Seconds("BM_DrawListVisibleOnly") * 1e6;
    const double reordered = reporter.Seconds("BM_DrawListMostlyCulledAfterReorder") * 1e6;
    if (culled >= 0 && visible > 0)
        std::printf("Draw list of %d among %d blocks / of those %d alone: %.1f us / %.1f us = %.2fx\n",
                    kVisible * kVisible, kSide * kSide, kVisible * kVisible, culled, visible, culled / visible);
    if (reordered >= 0 && culled > 0)
        std::printf("Draw list after a hierarchy change / unchanged, %d blocks: %.1f us / %.1f us = %.2fx\n",
                    kSide * kSide, reordered, culled, reordered / culled);
    benchmark::Shutdown();
    return 0;
}
