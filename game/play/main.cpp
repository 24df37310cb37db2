// The game binary. Runs the game's frames; without a display (or with
// --headless) it runs them off screen at a fixed frame delta.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "engine/app/AppRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/Project.h"
#include "engine/store/Folders.h"

int main(int argc, char** argv) {
    CLI::App cli{"Dioramas: a puzzle game of impossible architecture"};
    eng::AppOptions options;
    bool headless = false;
    std::string scene;
    int frames = -1;
    std::string data;
    std::string assets;
    cli.add_flag("--headless", headless, "Run off screen, without a window");
    cli.add_option("--scene", scene, "Scene to start in (default: the project's first scene)");
    cli.add_option("--frames", frames, "Stop after this many frames");
    cli.add_option("--data", data, "Persistent data folder (default: the user's data folder; also GAME_DATA_DIR)");
    cli.add_option("--assets", assets, "Assets folder (default: the build's; also GAME_ASSETS)");
    CLI11_PARSE(cli, argc, argv);

    if (!data.empty()) options.dataFolder = data;
    if (!assets.empty()) {
        options.assetsFolder = assets;
        eng::Folders::SetAssetsPath(assets);
    }
    if (scene.empty()) {
        const auto& scenes = eng::Project::Scenes();
        if (scenes.empty()) {
            std::fprintf(stderr, "No scene given and the project lists none\n");
            return 2;
        }
        scene = scenes.front();
    }
    options.scene = scene;
    if (frames >= 0) options.frames = frames;
    // Drawing to a window is not available yet: every run is off screen.
    options.headless = true;
    if (!headless) std::fprintf(stderr, "No window back end yet; running off screen\n");
    if (!options.frames) options.frames = 600;

    eng::AppRunner runner;
    int code = runner.Run(options);
    if (code == 0) std::printf("Ran %d frames of scene %s\n", runner.framesRun(), scene.c_str());
    return code;
}
