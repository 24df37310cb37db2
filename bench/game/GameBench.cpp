// The game's logic on the Prelude scene, without drawing:
//   walk frame: one World::RunFrame of "Prelude Export" while the heroine
//               walks back and forth between two far brushes, tapped to,
//               over ten minutes of play (and its last minute against its
//               first);
//   start-up:   loading the Prelude scene with its level content (every root
//               but the scene root, camera, light, walk marker and heroine)
//               copied N times side by side, and its first frame, in which
//               every piece starts.
// After the runs it prints the walk frame's growth over the play, the
// start-up time per copy at N = 100 against N = 1 (linear start-up keeps it
// near 1, the fixed cost of a load being shared by more copies) and the added
// cost of a copy from 10 to 100 against 1 to 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/support/RunTimesReporter.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kPrelude = "Prelude Export";

// The runtime as the game starts it, headless, on a data folder of its own.
class Runtime {
public:
    Runtime() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dioramas-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) _data = made;
        Fresh();
    }
    ~Runtime() {
        eng::ResetRuntime();
        std::error_code ec;
        if (!_data.empty()) std::filesystem::remove_all(_data, ec);
    }
    void Fresh() {
        eng::ResetRuntime();
        if (!_data.empty()) eng::Folders::SetPersistentDataPath(_data);
        eng::Screen::SetSize(1080, 1920);
    }

private:
    std::filesystem::path _data;
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

// ---- the heroine walking --------------------------------------------------------

NavBrushComponent* Brush(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<NavBrushComponent>() : nullptr;
}

eng::Vector2 ScreenOf(const NavBrushComponent* brush) {
    const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(brush->transform()->position());
    return {s.x, s.y};
}

// A fixed stretch of play, so that runs compare: ten minutes at 60 frames a
// second. The first and last minute are also timed on their own: a frame's
// cost should not grow with the time played.
constexpr int kWalkFrames = 10 * 60 * 60;
constexpr int kMinute = 60 * 60;

// Last minute / first minute, one a repetition.
std::vector<double>& WalkGrowth() {
    static std::vector<double> growth;
    return growth;
}

void BM_PreludeWalkFrame(benchmark::State& state) {
    TheRuntime().Fresh();
    auto& input = eng::Input::UseSource<eng::TestInputSource>();
    if (!eng::SceneManager::LoadSceneNow(kPrelude)) {
        state.SkipWithError("Prelude did not load");
        return;
    }
    eng::GameObject* player = eng::GameObject::Find("Player");
    CharacterLocomotion* her = player ? player->GetComponent<CharacterLocomotion>() : nullptr;
    // Far apart, up the stair and back; the ledge beyond ends the level.
    NavBrushComponent* ends[2] = {Brush("Upper3"), Brush("Start")};
    if (!her || !ends[0] || !ends[1] || !eng::Camera::main()) {
        state.SkipWithError("Prelude lacks the heroine, its camera or the brushes walked to");
        return;
    }
    eng::World& world = eng::World::Get();
    world.RunFrames(60); // links made, and past the tap input's cooldown
    const eng::Vector2 taps[2] = {ScreenOf(ends[0]), ScreenOf(ends[1])};

    using Clock = std::chrono::steady_clock;
    Clock::duration firstMinute{}, lastMinute{};
    int frame = 0;
    int next = 0;         // the end tapped next
    bool lifting = false; // the finger is down and lifts in the coming frame
    int idleFrames = 0;
    long long arrivals = 0;
    NavBrushComponent* goal = nullptr; // the end last tapped
    for (auto _ : state) {
        // Queuing input only records it; the frame delivers it.
        if (lifting) {
            input.TouchUp(0, taps[next]);
            lifting = false;
            goal = ends[next];
            next = 1 - next;
            idleFrames = 0;
        } else if (her->locoState() == BaseLocomotion::LocomotionState::LocoIdle) {
            // At the end tapped (or at the start), or long idle anyway (a tap gone astray).
            const bool there = !goal || her->lastValidBrush() == goal;
            ++idleFrames;
            if ((there && idleFrames > 4) || idleFrames > 120) {
                if (goal && there) ++arrivals;
                input.TouchDown(0, taps[next]);
                lifting = true;
            }
        }
        const bool timed = frame < kMinute || frame >= kWalkFrames - kMinute;
        const auto before = timed ? Clock::now() : Clock::time_point();
        world.RunFrame(kFrame);
        if (timed) (frame < kMinute ? firstMinute : lastMinute) += Clock::now() - before;
        ++frame;
    }
    if (arrivals == 0) state.SkipWithError("the heroine never reached a tapped brush");
    // How often she reaches the end tapped: proof that she walks.
    state.counters["arrivals_per_1k_frames"] =
        benchmark::Counter(static_cast<double>(arrivals) * 1000.0, benchmark::Counter::kAvgIterations);
    const double first = std::chrono::duration<double, std::micro>(firstMinute).count() / kMinute;
    const double last = std::chrono::duration<double, std::micro>(lastMinute).count() / kMinute;
    state.counters["first_minute_us"] = first;
    state.counters["last_minute_us"] = last;
    WalkGrowth().push_back(last / first);
    TheRuntime().Fresh();
}

// ---- start-up of Prelude copied N times -------------------------------------------

// Scene-wide objects, kept once; every other root is level content.
const std::set<std::string> kSceneWide = {"GameScene", "Main Camera", "Sun", "NavIndicator", "Player"};

long long MaxId(const eng::Json& object) {
    long long m = object.value("id", 0LL);
    if (auto it = object.find("children"); it != object.end())
        for (const auto& c : *it) m = std::max(m, MaxId(c));
    return m;
}

void CollectIds(const eng::Json& object, std::set<long long>& ids) {
    if (auto it = object.find("id"); it != object.end()) ids.insert(it->get<long long>());
    if (auto it = object.find("children"); it != object.end())
        for (const auto& c : *it) CollectIds(c, ids);
}

// References to objects of the copy move with it; the others (the heroine) stay.
void RenumberValue(eng::Json& value, const std::set<long long>& copied, long long offset) {
    if (value.is_object()) {
        if (auto it = value.find("ref"); it != value.end() && it->is_number_integer() &&
                                         copied.count(it->get<long long>()))
            *it = it->get<long long>() + offset;
        for (auto& [key, v] : value.items()) RenumberValue(v, copied, offset);
    } else if (value.is_array()) {
        for (auto& v : value) RenumberValue(v, copied, offset);
    }
}

void RenumberObject(eng::Json& object, const std::set<long long>& copied, long long offset) {
    object["id"] = object["id"].get<long long>() + offset;
    if (auto it = object.find("components"); it != object.end()) RenumberValue(*it, copied, offset);
    if (auto it = object.find("children"); it != object.end())
        for (auto& c : *it) RenumberObject(c, copied, offset);
}

// The scene file's text with its level content copied `copies` times, each
// copy 20 units further along x so that no two copies link.
std::string CopiedPrelude(int copies) {
    const auto path = eng::Folders::AssetsPath() / "scenes" / (std::string(kPrelude) + ".scene.json");
    const auto text = eng::Files::ReadAll(path);
    if (!text) return {};
    const eng::Json file = eng::Json::parse(*text);
    long long stride = 0;
    std::set<long long> copied;
    for (const auto& root : file.at("objects")) {
        stride = std::max(stride, MaxId(root) + 1);
        if (!kSceneWide.count(root.value("name", ""))) CollectIds(root, copied);
    }
    eng::Json out = file;
    out["objects"] = eng::Json::array();
    for (const auto& root : file.at("objects"))
        if (kSceneWide.count(root.value("name", ""))) out["objects"].push_back(root);
    for (int k = 0; k < copies; ++k)
        for (const auto& root : file.at("objects")) {
            if (kSceneWide.count(root.value("name", ""))) continue;
            eng::Json copy = root;
            RenumberObject(copy, copied, stride * k);
            eng::Json position = copy.value("position", eng::Json::array({0, 0, 0}));
            position[0] = position[0].get<double>() + 20.0 * k;
            copy["position"] = position;
            out["objects"].push_back(std::move(copy));
        }
    return out.dump();
}

bool Unload() {
    return eng::World::Get().ChangeSceneNow("Empty", [](eng::Scene&) { return true; });
}

void BM_PreludeStartup(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    TheRuntime().Fresh();
    const std::string text = CopiedPrelude(copies);
    if (text.empty()) {
        state.SkipWithError("the Prelude scene file could not be read");
        return;
    }
    eng::World& world = eng::World::Get();
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Unload();
        state.ResumeTiming();
        const eng::Json j = eng::Json::parse(text);
        const bool ok =
            world.ChangeSceneNow(kPrelude, [&](eng::Scene& s) { return eng::SceneFile::Build(j, s, "Prelude copies"); });
        if (!ok) {
            state.SkipWithError("the copied Prelude did not load");
            break;
        }
        world.RunFrame(kFrame);
        objects = world.activeScene().objectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
    TheRuntime().Fresh();
}

// Repeated, and compared by the median, so that a busy machine skews the ratios less.
constexpr int kRepetitions = 5;
BENCHMARK(BM_PreludeWalkFrame)
    ->Iterations(kWalkFrames)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PreludeStartup)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void PrintWalkGrowth() {
    std::vector<double> g = WalkGrowth();
    if (g.empty()) {
        std::printf("walk frame, last minute / first minute: not measured\n");
        return;
    }
    std::sort(g.begin(), g.end());
    const double median = g[g.size() / 2];
    std::printf("walk frame, last minute / first minute: %.2f (goal <= 1.2: no growth with play time)%s\n", median,
                median <= 1.2 ? "" : "  MISSED");
}

void PrintStartupRatios(const RunTimesReporter& rep) {
    const double t1 = rep.Seconds("BM_PreludeStartup/1"), t10 = rep.Seconds("BM_PreludeStartup/10"),
                 t100 = rep.Seconds("BM_PreludeStartup/100");
    if (!(t1 > 0) || !(t100 > 0)) {
        std::printf("ratio start-up per copy 100/1: not measured\n");
        return;
    }
    const double ratio = (t100 / 100) / t1;
    std::printf("start-up per copy: %.3f ms at 1, %.3f ms at 100\n", t1 * 1e3, t100 / 100 * 1e3);
    // Linear in work; a large scene's objects no longer fit the caches, so near 1 is the goal.
    std::printf("ratio start-up per copy 100/1: %.2f (goal near 1, <= 1.5: linear)%s\n", ratio,
                ratio <= 1.5 ? "" : "  MISSED");
    if (t10 > 0) {
        const double early = (t10 - t1) / 9, late = (t100 - t10) / 90;
        std::printf("added cost of a copy: %.3f ms from 1 to 10, %.3f ms from 10 to 100 (ratio %.2f, linear: near 1)\n",
                    early * 1e3, late * 1e3, late / early);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TheRuntime();
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    PrintWalkGrowth();
    PrintStartupRatios(reporter);
    return 0;
}
