// The game binary. With a display it opens a window (the left mouse button
// is one finger, Escape is the back key); without one, or with --headless,
// it runs the same frames off screen at a fixed frame delta, and can save
// what they drew.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/AppRunner.h"
#include "engine/app/FrameCapture.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/time/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalBlobStore.h"
#include "engine/platform/LocalSubscriptionService.h"
#include "engine/platform/Platform.h"
#include "game/character/BaseLocomotion.h"
#include "game/devtools/CloudServiceFiles.h"
#include "game/devtools/DeveloperPanel.h"
#include "game/nav/NavBrushComponent.h"
#include "game/ui/UILayout.h"
#include "game/cloud/CloudConfig.h"
#include "game/cloud/EditorBackend.h"
#include "game/services/AttributionSdk.h"
#include "game/services/EngineAnalytics.h"
#include "game/velmora/VelmoraConfig.h"

namespace {

// Exit codes besides 0 and the runner's 1 (a scene that cannot be loaded).
constexpr int kBadOptions = 2;
constexpr int kNoDisplay = 3;
constexpr int kNoDrawing = 4;

// A headless run without --frames or a replay stops after this many frames.
constexpr int kDefaultHeadlessFrames = 600;
// A replay makes a headless run last to its last event, but never longer
// than this unless --max-replay-frames says: five minutes at 60 frames a second.
constexpr int kDefaultMaxReplayFrames = 5 * 60 * 60;
// Denser than any screen made; beyond it a density is a typing error.
constexpr double kMaxDpi = 10000.0;

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  the frames ran\n"
    "  1  the scene is not one of the project's, or it cannot be loaded\n"
    "  2  bad options: an unknown option, a missing value, a number out of range,\n"
    "     a screen larger than the OpenGL driver draws or a window can be, a replay\n"
    "     that is not a file\n"
    "  3  a display is named but no window opens on it\n"
    "  4  drawing is needed (a window, screenshots) but cannot be had, or a screenshot\n"
    "     was not written";

bool ParseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "WxH" with both sides positive.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(std::string_view(text).substr(0, x), w) ||
        !ParseInt(std::string_view(text).substr(x + 1), h) || w <= 0 || h <= 0)
        return std::nullopt;
    return std::make_pair(w, h);
}

// One line saying where the named object ended up, so a run can be checked
// from outside; walkers also say which brush they stand on, UI nodes their
// opacity and texts what they show.
void ReportObject(const std::string& name) {
    eng::GameObject* object = eng::GameObject::Find(name);
    if (!object) {
        std::printf("object %s not found\n", name.c_str());
        return;
    }
    const eng::Vector3 p = object->transform()->position();
    char at[96];
    std::snprintf(at, sizeof at, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    std::string line = "object " + name + " at " + at;
    if (BaseLocomotion* walker = object->GetComponent<BaseLocomotion>()) {
        NavBrushComponent* brush = walker->lastValidBrush();
        line += " on brush " + (brush ? brush->objectName() : std::string("none"));
    }
    if (const UILayout* node = object->GetComponent<UILayout>()) {
        char opacity[32];
        std::snprintf(opacity, sizeof opacity, " opacity %.3f", node->opacity);
        line += opacity;
    }
    if (const eng::TextMesh* text = object->GetComponent<eng::TextMesh>()) line += " text \"" + text->text + "\"";
    std::printf("%s\n", line.c_str());
}

// Development builds carry the testers' panel across every scene, opened by
// the trigger its settings name (a two-finger swipe from the left edge).
void AddDeveloperPanel() {
    if (!eng::Application::isDevelopmentBuild() || DeveloperPanel::Instance()) return;
    eng::GameObject* object = eng::GameObject::Create("DeveloperPanel");
    eng::DontDestroyOnLoad(object);
    if (auto* panel = object->AddComponent<DeveloperPanel>()) panel->SetCloudFiles(std::make_unique<CloudServiceFiles>());
}

// The subscription edition on this machine: the local blob store and
// service, with what analytics would send written into the data folder.
void UseSubscriptionService(const std::filesystem::path& blobStore, const std::string& player) {
    const auto data = eng::Folders::PersistentDataPath();
    auto store = std::make_shared<eng::LocalBlobStore>(blobStore);
    CorvaneCommon::Cloud::CloudConfig::SetPlatformOverride([store] {
        auto velmora = std::make_shared<CorvaneCommon::Cloud::VelmoraGames::VelmoraConfig>();
        velmora->blobStore = store;
        return velmora;
    });
    eng::SubscriptionService::Set(std::make_shared<eng::LocalSubscriptionService>(
        eng::SubscriptionProfile{player, player, eng::Platform::CultureName(), ""}, data / "velmora-telemetry.jsonl"));
    EngineAnalytics::Set(std::make_shared<RecordingEngineAnalytics>(data / "analytics.jsonl"));
    AttributionSdk::Set(std::make_shared<RecordingAttributionSdk>(data / "attribution.jsonl"));
}

std::string SceneList() {
    std::string out;
    for (const auto& s : eng::Project::Scenes()) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "none listed" : out;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Dioramas: a puzzle game of impossible architecture"};
    bool headless = false;
    std::string scene;
    bool testScenes = false;
    int frames = 0;
    std::string size;
    double dpi = 0.0;
    std::string replay;
    int maxReplayFrames = kDefaultMaxReplayFrames;
    std::string screenshot;
    std::vector<std::string> every;
    std::string data;
    std::string assets;
    std::vector<std::string> reportObjects;
    std::string cloud = "offline";
    std::string blobStore;
    std::string player = "player1";
    bool development = false;
    cli.add_flag("--headless", headless, "Run off screen, without a window");
    cli.add_flag("--development", development,
                 "Run as a development build: the testers' panel (a two-finger swipe from the left edge) in any "
                 "build type");
    cli.add_option("--scene", scene, "Scene to start in, one the project lists (default: the project's first scene)");
    cli.add_flag("--test-scenes", testScenes,
                 "Also load the test scenes kept beside the game's in the assets' scenes folder (Test...)");
    CLI::Option* framesGiven = cli.add_option(
        "--frames", frames,
        "Stop after this many frames, 1 or more (headless default: " + std::to_string(kDefaultHeadlessFrames) +
            ", or the replay's length up to --max-replay-frames)");
    cli.add_option("--size", size,
                   "Screen size WxH in pixels, at most what the OpenGL driver draws (default: 1080x1920 headless, a "
                   "540x960 window)");
    CLI::Option* dpiGiven =
        cli.add_option("--dpi", dpi, "Screen density in dots per inch, above 0 and at most " + std::to_string(int(kMaxDpi)));
    cli.add_option("--replay", replay, "Input from a replay file (lines of 'frame <n> touch <finger> <phase> <x> <y>', ...)");
    cli.add_option("--max-replay-frames", maxReplayFrames,
                   "Longest run a replay makes without --frames, headless (default: " +
                       std::to_string(kDefaultMaxReplayFrames) + ", five minutes at 60 fps)");
    cli.add_option("--screenshot", screenshot, "Save the last frame as this PNG file");
    cli.add_option("--screenshots-every", every, "Save every N-th frame into DIR as frame_000123.png")
        ->expected(2)
        ->type_name("N DIR");
    cli.add_option("--data", data, "Persistent data folder (default: the user's data folder; also GAME_DATA_DIR)");
    cli.add_option("--assets", assets, "Assets folder (default: the build's; also GAME_ASSETS)");
    cli.add_option("--report-object", reportObjects,
                   "At exit, print the named object's world position (and a walker's brush); may be repeated");
    cli.add_option("--cloud", cloud,
                   "Cloud saves: 'offline' (default) or 'simulated', a cloud kept beside the saves that answers late "
                   "and sometimes fails or conflicts")
        ->check(CLI::IsMember({"offline", "simulated"}));
    cli.add_option("--blob-store", blobStore,
                   "Cloud saves in this blob-store folder, signed in as --player: two data folders on one blob store "
                   "are two devices of one player (also records telemetry and analytics as JSON lines in the data "
                   "folder)");
    cli.add_option("--player", player, "The signed-in player of --blob-store (default: player1)");
    cli.footer(kExitCodes);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and succeeds; every refusal of the command line is the
        // one documented code, not the parser's own.
        return cli.exit(e) == 0 ? 0 : kBadOptions;
    }

    if (cloud == "simulated")
        CorvaneCommon::Cloud::CloudConfig::SetPlatformOverride([] {
            auto simulated = std::make_shared<CorvaneCommon::Cloud::EditorConfig>();
            simulated->failProbability = 0.05f;
            simulated->conflictProbability = 0.05f;
            return simulated;
        });
    // Before the first frame, where the panel is added and reads the build type.
    if (development) eng::Application::SetDevelopmentBuild(true);

    eng::AppOptions options;
    if (!data.empty()) options.dataFolder = data;
    if (!assets.empty()) {
        options.assetsFolder = assets;
        eng::Folders::SetAssetsPath(assets);
    }
    if (options.dataFolder) eng::Folders::SetPersistentDataPath(*options.dataFolder);
    if (!blobStore.empty()) {
        if (!eng::IsValidBlobName(player)) {
            std::fprintf(stderr, "--player wants letters, digits, '_', '-' or '.' (at most 64); got \"%s\"\n", player.c_str());
            return kBadOptions;
        }
        UseSubscriptionService(blobStore, player);
    }

    std::optional<std::pair<int, int>> screenSize;
    if (!size.empty() && !(screenSize = ParseSize(size))) {
        std::fprintf(stderr, "--size wants WIDTHxHEIGHT in pixels, like 1080x1920; got \"%s\"\n", size.c_str());
        return kBadOptions;
    }
    if (*framesGiven && frames <= 0) {
        std::fprintf(stderr, "--frames wants a positive number of frames; got %d\n", frames);
        return kBadOptions;
    }
    if (*dpiGiven && !(std::isfinite(dpi) && dpi > 0.0 && dpi <= kMaxDpi)) {
        std::fprintf(stderr, "--dpi wants a density above 0 and at most %g dots per inch; got %g\n", kMaxDpi, dpi);
        return kBadOptions;
    }
    if (maxReplayFrames <= 0) {
        std::fprintf(stderr, "--max-replay-frames wants a positive number of frames; got %d\n", maxReplayFrames);
        return kBadOptions;
    }
    eng::FrameCapture capture;
    if (!screenshot.empty()) capture.last = screenshot;
    if (!every.empty()) {
        if (every.size() != 2 || !ParseInt(every[0], capture.every) || capture.every <= 0) {
            std::fprintf(stderr, "--screenshots-every wants a positive frame count and a folder\n");
            return kBadOptions;
        }
        capture.folder = every[1];
    }
    if (!replay.empty()) {
        std::error_code ec;
        const auto status = std::filesystem::status(replay, ec);
        if (!std::filesystem::exists(status)) {
            std::fprintf(stderr, "Replay file \"%s\" does not exist\n", replay.c_str());
            return kBadOptions;
        }
        if (!std::filesystem::is_regular_file(status)) {
            std::fprintf(stderr, "Replay \"%s\" is not a file\n", replay.c_str());
            return kBadOptions;
        }
    }

    // The project lists only the game's scenes; the test levels lie beside them.
    if (testScenes) eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
    if (scene.empty()) {
        const auto& scenes = eng::Project::Scenes();
        if (scenes.empty()) {
            std::fprintf(stderr, "No scene given and the project lists none\n");
            return kBadOptions;
        }
        scene = scenes.front();
    }
    std::string unknown;
    if (!eng::SceneManager::ScenePath(scene, &unknown)) {
        std::fprintf(stderr, "Scene \"%s\" does not exist: %s (the project's scenes: %s)\n", scene.c_str(),
                     unknown.c_str(), SceneList().c_str());
        return 1;
    }
    options.scene = scene;

    std::unique_ptr<eng::ReplayInputSource> replaySource;
    if (!replay.empty()) replaySource = eng::ReplayInputSource::FromFile(replay);

    // A window when a display is named and not told otherwise; one that is
    // named but cannot be opened is an error, not a silent headless run.
    std::unique_ptr<eng::Window> window;
    if (!headless && !eng::Window::DisplayNamed()) {
        std::fprintf(stderr, "No display (DISPLAY / WAYLAND_DISPLAY unset): running headless\n");
        headless = true;
    }
    if (!headless && screenSize && (screenSize->first > eng::Window::kMaxSide || screenSize->second > eng::Window::kMaxSide)) {
        std::fprintf(stderr, "--size %s is larger than a window can be (at most %d x %d)\n", size.c_str(),
                     eng::Window::kMaxSide, eng::Window::kMaxSide);
        return kBadOptions;
    }
    if (!headless) {
        eng::Window::Options w;
        if (screenSize) w.width = screenSize->first, w.height = screenSize->second;
        std::string why;
        window = eng::Window::Open(w, &why);
        if (!window) {
            std::fprintf(stderr, "Cannot open a window on the display: %s\nUse --headless to run without one.\n",
                         why.c_str());
            return kNoDisplay;
        }
    } else if (screenSize) {
        eng::Screen::SetSize(screenSize->first, screenSize->second);
    }
    if (*dpiGiven) eng::Screen::SetDpi(static_cast<float>(dpi));

    std::string why;
    const bool drawing = window ? eng::RenderBackend::StartOnCurrentContext(&why) : eng::RenderBackend::StartHeadless(&why);
    if (!drawing) {
        if (window || capture.wanted()) {
            std::fprintf(stderr, "Cannot draw: %s\n", why.c_str());
            return kNoDrawing;
        }
        std::fprintf(stderr, "Drawing is off (%s); running the frames without it\n", why.c_str());
    } else if (!eng::RenderBackend::CheckScreen(&why)) {
        // A size asked for is refused like any other bad option; the default failing is the machine's fault.
        eng::RenderBackend::Shutdown();
        window.reset();
        if (screenSize) {
            std::fprintf(stderr, "--size %s cannot be drawn: %s\n", size.c_str(), why.c_str());
            return kBadOptions;
        }
        std::fprintf(stderr, "Cannot draw: %s\n", why.c_str());
        return kNoDrawing;
    }

    if (replaySource) {
        // Headless, a replay runs to its last event unless --frames says otherwise.
        if (!*framesGiven && !window) {
            const int last = replaySource->lastFrame();
            frames = std::clamp(last, 1, maxReplayFrames);
            if (last > maxReplayFrames)
                std::fprintf(stderr,
                             "The replay's last event is at frame %d; the run stops at frame %d "
                             "(--max-replay-frames or --frames runs longer)\n",
                             last, maxReplayFrames);
        }
        eng::Input::SetSource(std::move(replaySource));
    } else if (window) {
        eng::Input::UseSource<eng::SdlInputSource>(*window);
    }
    options.headless = !window;
    if (frames > 0) options.frames = frames;
    else if (!window) options.frames = kDefaultHeadlessFrames;

    eng::AppRunner runner;
    bool captureFailed = false;
    int framesDone = 0;
    runner.beforeFrame = [&] {
        if (framesDone == 0) AddDeveloperPanel();
        // With a replay driving input the window's events still need handling.
        if (window && eng::Input::source() && !dynamic_cast<eng::SdlInputSource*>(eng::Input::source()))
            window->PumpEvents(nullptr);
    };
    int framesDrawn = 0;
    runner.afterFrame = [&] {
        ++framesDone;
        // A frame no camera drew to shows black, not what the buffer held before.
        if (drawing && eng::RenderBackend::stats().frames == framesDrawn) eng::RenderBackend::BeginFrame();
        framesDrawn = eng::RenderBackend::stats().frames;
        const bool final = (options.frames && framesDone >= *options.frames) || eng::World::Get().quitRequested();
        if (drawing && capture.wanted() && !capture.CaptureAfter(eng::Time::frameCount(), final)) captureFailed = true;
        if (window) window->Present();
    };
    int code = runner.Run(options);
    if (code == 0)
        for (const std::string& name : reportObjects) ReportObject(name);
    eng::RenderBackend::Shutdown();
    window.reset();
    if (code == 0) std::printf("Ran %d frames of scene %s\n", runner.framesRun(), scene.c_str());
    if (code == 0 && captureFailed) {
        std::fprintf(stderr, "Some screenshots could not be written\n");
        code = kNoDrawing;
    }
    return code;
}
