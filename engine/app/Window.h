#pragma once
// The desktop window: an SDL window with an OpenGL 3.3 core context (made
// current), whose drawable size is the Screen's size. It handles the
// window's own events (closing asks the world to quit; resizing sets the
// Screen's size) and passes mouse and keyboard events on as input.
// Screen::resolutionRequest resizes it while it is open.
#include <memory>
#include <string>

#include "engine/app/SdlEventTranslator.h"

struct SDL_Window;

namespace eng {

class Window {
public:
    // SDL opens no window with a side longer than this many of its units.
    static constexpr int kMaxSide = 16384;

    struct Options {
        std::string title = "Dioramas";
        int width = 540;    // SDL's window units
        int height = 960;
        bool resizable = true;
    };

    // A display to open a window on is named (DISPLAY or WAYLAND_DISPLAY).
    static bool DisplayNamed();
    // Null, with SDL's reason in *error, when the window or its context cannot be made.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event; input events go into input when it is given, else nowhere.
    void PumpEvents(InputFrame* input);
    // Shows the frame drawn, waiting for the screen's refresh when vertical sync is on.
    void Present();

    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    const SdlEventTranslator& translator() const { return _translator; }

private:
    Window() = default;
    void UpdateSizes();

    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
    SdlEventTranslator _translator;
    int _pixelWidth = 0, _pixelHeight = 0;
    bool _vsync = false;
    unsigned long long _lastPresent = 0; // SDL performance counter
};

// Input from the window's events, polled once a frame by the input state.
class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(Window& window) : _window(window) {}
    void Poll(InputFrame& next) override { _window.PumpEvents(&next); }

private:
    Window& _window;
};

} // namespace eng
