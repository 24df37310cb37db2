#pragma once
// The main loop: loads the first scene and runs frames until the frame budget
// is spent or the game asks to quit.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace eng {

struct AppOptions {
    std::string scene;                          // first scene to load
    std::optional<int> frames;                  // stop after this many frames (none: until quit)
    float frameDelta = 1.0f / 60.0f;            // fixed delta of headless frames (and of a window's first)
    // Headless frames are all frameDelta long on a clock made of those deltas,
    // so runs repeat; otherwise each frame takes the real time since the last.
    bool headless = true;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::filesystem::path> assetsFolder;
};

class AppRunner {
public:
    // Called once before every frame (input sources, windows) and after it (presenting).
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;

    // Returns the process exit code: 0, or 1 when the first scene cannot be loaded.
    int Run(const AppOptions& options);
    int framesRun() const { return _framesRun; }

private:
    int _framesRun = 0;
};

} // namespace eng
