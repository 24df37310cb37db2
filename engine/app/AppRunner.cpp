/*
 * Sets up folders, clock and main-thread queue, loads the first scene, then runs world frames
 * until quitting is requested or the frame limit is reached. The folders are set before the scene
 * loads. A scene that fails to load returns 1 with no frame run and no ApplicationQuit; otherwise
 * the result is 0.
 */
#include "engine/app/AppRunner.h"

#include <chrono>

#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/time/Time.h"

namespace eng {

int AppRunner::Run(const AppOptions& options) {
    if (options.assetsFolder) Folders::SetAssetsPath(*options.assetsFolder);
    if (options.dataFolder) Folders::SetPersistentDataPath(*options.dataFolder);
    if (options.headless) Time::UseFrameClock();
    MainThreadQueue::Install();

    // Names the project does not list are refused (and logged) here too.
    if (!SceneManager::LoadSceneNow(options.scene)) return 1;

    World& world = World::Get();
    _framesRun = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!world.quitRequested() && (!options.frames || _framesRun < *options.frames)) {
        if (beforeFrame) beforeFrame();
        float delta = options.frameDelta;
        if (!options.headless) {
            const Clock::time_point now = Clock::now();
            // The first frame has no earlier one to measure from, so it uses frameDelta, as
            // headless runs do throughout.
            if (_framesRun > 0) delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.RunFrame(delta);
        if (afterFrame) afterFrame();
        ++_framesRun;
    }
    world.ApplicationQuit();
    return 0;
}

} // namespace eng
